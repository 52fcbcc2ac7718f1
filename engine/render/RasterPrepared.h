#pragma once
// Turned and scaled pictures prepared once and then only copied: the
// rasteriser's smooth samples of a region for one shape of its polygon (the
// corners relative to each other, whole pixels as the canvas places them),
// kept premultiplied with each row's span of visible pixels. Drawing the
// prepared image gives exactly the pixels of sampling it afresh, since the
// colour and opacity are applied when it is drawn. A shape is prepared once it
// is held from one frame to the next (one that changes every frame is not
// worth it), a few rows at a time within a budget of pixels per frame, so no
// frame pays for a large picture at once. An image drawn with the same colour
// or opacity frame after frame (a cloud) also keeps a copy carrying that
// colour, made a few rows a frame too, so drawing it only adds. Bounded in
// bytes, the least recently used go first.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Raster.h"

namespace engine::raster {

class RasterPrepared {
public:
    static constexpr long kPixelsPerFrame = 192 * 192;

    // `colouredBytes` bounds the coloured copies apart from the images.
    RasterPrepared(size_t budgetBytes, size_t colouredBytes) : budget_(budgetBytes), colouredBudget_(colouredBytes) {}

    // Paints the rows `rows` of a prepared image into `target` (transparent
    // where nothing was painted yet).
    using Paint = std::function<void(const Target& target, const Box& rows)>;

    // The image prepared for `shape` (any bytes that tell shapes apart), or null
    // while it is not ready; `paint` draws its `width` x `height` pixels.
    // `colour` is what the image is to be drawn with: the image returned may
    // carry it already (Image::coloured).
    const Image* find(const std::string& shape, int width, int height, Color4B colour, const Paint& paint);
    // A new frame: the budget of pixels to prepare is full again.
    void nextFrame() {
        ++frame_;
        prepareLeft_ = kPixelsPerFrame;
        colourLeft_ = kPixelsPerFrame;
    }
    size_t bytes() const { return bytes_ + colouredBytes_; }
    // Images dropped for room so far (for benches: a shape that keeps changing churns them).
    long evictions() const { return evictions_; }

private:
    struct Entry {
        std::string shape;
        std::vector<uint32_t> pixels;
        std::vector<int> first, last;
        int width = 0, height = 0;
        int rowsDone = 0;
        Image image;
        Color4B colour{255, 255, 255, 255};  // the colour of the last drawing
        std::vector<uint32_t> coloured;      // the pixels times `colour`, once it was asked for twice running
        int colouredRows = 0;
        Image colouredImage;
        size_t bytes() const { return pixels.size() * sizeof(uint32_t) + first.size() * 2 * sizeof(int) + shape.size(); }
    };

    // Paints what the frame's budget allows; the image once it is whole.
    const Image* advance(Entry& entry, const Paint& paint);
    // The whole image to draw with `colour`: the copy carrying it once made.
    const Image* inColour(Entry& entry, Color4B colour);
    void dropColoured(Entry& entry);
    void evict();

    size_t budget_;
    size_t bytes_ = 0;
    size_t colouredBudget_;
    size_t colouredBytes_ = 0;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    struct Sighting {
        uint64_t since, last;  // frames: seen in every one from `since` to `last`
    };
    std::unordered_map<std::string, Sighting> seen_;  // shapes not being prepared
    uint64_t frame_ = 0;
    long evictions_ = 0;
    long prepareLeft_ = kPixelsPerFrame;
    long colourLeft_ = kPixelsPerFrame;  // for the coloured copies, apart so preparing keeps its pace
};

}  // namespace engine::raster
