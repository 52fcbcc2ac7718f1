#pragma once
// Stand-ins for the objects bullets hit: a square node with a battle tag that
// records the damage it takes, in the order hits arrive, and bosses that say
// which boss they are and offer their own hit box.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "game/rules/CBossIdentity.h"
#include "game/rules/CHittable.h"

class FakeTarget : public engine::Node, public CHittable {
public:
    static std::shared_ptr<FakeTarget> create(int tag, engine::Vec2 at, float side = 40.f) {
        auto t = std::make_shared<FakeTarget>();
        t->setTag(tag);
        t->setContentSize({side, side});
        t->setAnchorPoint({0.5f, 0.5f});
        t->setPosition(at);
        return t;
    }
    bool isCheck() const override { return checkable; }
    engine::Rect getCurBoundbox() const override { return boundingBox(); }
    void underAttack(int damage) override {
        damageTaken.push_back(damage);
        if (log) log->push_back(this);
    }

    bool checkable = true;
    std::vector<int> damageTaken;
    std::vector<const FakeTarget*>* log = nullptr;  // shared order of hits
};

class FakeBoss : public FakeTarget, public CBossIdentity {
public:
    static std::shared_ptr<FakeBoss> create(BOSS_KINDS kind, engine::Rect hitBox) {
        auto b = std::make_shared<FakeBoss>();
        b->kind_ = kind;
        b->hitBox_ = hitBox;
        b->setTag(12000);
        b->setContentSize({400.f, 400.f});  // the node is far larger than its hit box
        b->setAnchorPoint({0.5f, 0.5f});
        b->setPosition(240.f, 400.f);
        return b;
    }
    BOSS_KINDS bossKind() const override { return kind_; }
    engine::Rect getCurBoundbox() const override { return hitBox_; }

private:
    BOSS_KINDS kind_ = BOSS_02;
    engine::Rect hitBox_;
};
