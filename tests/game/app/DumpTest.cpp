/*
 * Checks the text of the state dump: the node list, the report of a whole running game, and the
 * escaping of strings. Small fakes stand in for an enemy and a battle, writing fixed numbers that
 * the tests then look for. The checks search for fragments rather than compare the whole text, so
 * a fragment fixes the order of the fields inside it but leaves the rest of the dump free to grow.
 */
#include "AppFixture.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "game/rules/CBattleReporter.h"
#include "game/rules/CDumpable.h"
#include "game/app/StateDump.h"

namespace {

// The dump finds a node's own state through the second base class; these fields end up inside that
// node's "state" object.
class FakeEnemy : public engine::Node, public CDumpable {
public:
    void dumpState(skybolt::JsonWriter& out) const override {
        out.field("hp", 7);
        out.field("kind", 2);
    }
};

class FakeBattle : public engine::Layer, public CBattleReporter {
public:
    void dumpBattle(skybolt::JsonWriter& out) const override {
        out.field("phase", 2);
        out.field("scriptClock", 12.5f);
        out.field("phaseTimer", 0.25f);
        out.field("airLeft", 3);
        out.field("groundLeft", 4);
    }
};

// The writer appends to the string it is given, so the string is declared first and outlives it.
std::string nodesOf(const engine::NodePtr& root) {
    std::string s;
    skybolt::JsonWriter out(s);
    skybolt::writeNodes(out, root);
    return s;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(NodeDump, ParentsVisibilityAndOwnStateInDrawingOrder) {
    auto root = engine::Scene::create();
    auto hidden = engine::Node::create();
    hidden->setVisible(false);
    hidden->setPosition(100.f, 50.f);
    auto inside = std::make_shared<FakeEnemy>();
    inside->setContentSize({10.f, 20.f});
    inside->setPosition(5.f, 5.f);
    hidden->addChild(inside);
    auto front = engine::Node::create();
    // Ids follow drawing order, not the order of adding: the root is 0, the child at z -1 is 1,
    // its own child is 2, and this node at z 5 is 3.
    root->addChild(front, 5, 77);
    root->addChild(hidden, -1);  // drawn first despite arriving last

    const std::string s = nodesOf(root);
    EXPECT_TRUE(has(s, R"({"id":0,"parent":null,"class":"Scene")")) << s;
    EXPECT_TRUE(has(s, R"({"id":1,"parent":0,"class":"Node","tag":-1,"z":-1,"pos":[100,50])")) << s;
    // Hidden through its parent, box in world coordinates.
    EXPECT_TRUE(has(s, R"({"id":2,"parent":1,"class":"FakeEnemy","tag":-1,"z":0,"pos":[5,5],"box":[105,55,10,20],"visible":false)")) << s;
    EXPECT_TRUE(has(s, R"("state":{"hp":7,"kind":2})")) << s;
    EXPECT_TRUE(has(s, R"({"id":3,"parent":0,"class":"Node","tag":77,"z":5)")) << s;
}

TEST_F(AppTest, DumpNamesTheScreenAndReportsABattleOnlyWhileOneRuns) {
    launch();
    frames(2);
    std::string d = skybolt::nativeDump();
    EXPECT_EQ(d.front(), '{');
    EXPECT_EQ(d.back(), '}');
    EXPECT_TRUE(has(d, R"("frame":2,)")) << d.substr(0, 80);
    EXPECT_TRUE(has(d, R"("scene":"StartScene")"));
    EXPECT_TRUE(has(d, R"("class":"StartScene")"));
    EXPECT_TRUE(has(d, R"("shengyin":)"));
    EXPECT_TRUE(has(d, R"("soundOn":false)"));
    EXPECT_TRUE(has(d, R"("preloaded":["sounds/Boss01.ogg")"));
    // The start scene holds no battle reporter, so the key is left out altogether rather than
    // written empty.
    EXPECT_FALSE(has(d, R"("battle":)"));

    auto battle = engine::Scene::create();
    // The reporter is a child of the scene, not the scene itself, so the dump has to look below
    // the root to find it.
    battle->addChild(std::make_shared<FakeBattle>());
    engine::Director::shared().replaceScene(battle);
    // One frame lets the director carry out the scene change before the dump is taken.
    frames(1);
    d = skybolt::nativeDump();
    EXPECT_TRUE(has(d, R"("battle":{"phase":2,"scriptClock":12.5,"phaseTimer":0.25,"airLeft":3,"groundLeft":4})")) << d;
    EXPECT_TRUE(has(d, R"("scene":"Scene")"));  // a scene no wrapper made
}

TEST(JsonText, StringsAreAlwaysValidUtf8) {
    struct Case { std::string in, out; };
    // The literal "a\xff" "b" is split because a hex escape takes in every hex digit that follows,
    // and b is one. In malformed text each rejected byte gives its own replacement mark, so the
    // three bytes of a surrogate give three.
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"\xe6\x88\x98\xe6\x9c\xba", "\"\xe6\x88\x98\xe6\x9c\xba\""},  // well-formed text passes as it is
        {"a\xff" "b", "\"a\\ufffdb\""},                                  // a byte that is never UTF-8
        {"\xc3", "\"\\ufffd\""},                                          // a sequence cut short
        {"\xc0\xaf", "\"\\ufffd\\ufffd\""},                               // an overlong form
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},                    // a surrogate
        {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},         // past U+10FFFF
        {"\x1b[2J\"", "\"\\u001b[2J\\\"\""},
    };
    for (const Case& c : cases) {
        std::string s;
        skybolt::JsonWriter(s).value(c.in);
        EXPECT_EQ(s, c.out);
    }
}
