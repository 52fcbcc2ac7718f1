/*
 * Builds packed sheets with their plists, and single pictures, from the manifests in the assets
 * folder. Each output becomes a Job whose templates are expanded up front, because the hash of the
 * expanded text is the stamp that decides whether it is rebuilt. The frames of all stale jobs are
 * rasterised together on several threads into one flat list of images. The writing loop then walks
 * the same jobs in the same order and takes its images from that list, so the two orders must stay
 * equal.
 */
#include "tools/assetc/Build.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "tools/assetc/AssetError.h"
#include "tools/assetc/ImageFile.h"
#include "tools/assetc/Manifest.h"
#include "tools/assetc/Packer.h"
#include "tools/assetc/Rasteriser.h"
#include "tools/assetc/SheetWriter.h"

namespace assetc {
namespace fs = std::filesystem;
namespace {

// FNV-1a, 64 bits: enough to tell one set of sources from another.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void add(const std::string& s) {
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
        h = (h ^ 0xff) * 1099511628211ull;  // separator, so "ab"+"c" differs from "a"+"bc"
    }
    std::string hex() const {
        // Sixteen hex digits and the terminating zero. The cast is there because uint64_t is not
        // unsigned long long on every platform, and %llx needs exactly that.
        char buf[17];
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
        return buf;
    }
};

// One output file. svgs[k] is the expansion of frames[k], and a picture has exactly one of each.
// The frame pointers lead into the Manifest, which must outlive the job.
struct Job {
    std::string file;              // output relative to the out folder
    bool isSheet = true;
    int quality = 90;
    int faintest = 0;  // a sheet's alphas below this become transparent
    Origin where;
    std::vector<const FrameSpec*> frames;
    std::vector<Expanded> svgs;
    std::string stamp;
};

// A file that cannot be opened reads as empty. upToDate relies on this: a missing stamp never
// equals a job's stamp, which has 16 digits and a newline.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Writes beside the target and renames, so a reader never sees half a file.
void writeAtomically(const fs::path& target, const std::function<bool(const std::string&, std::string&)>& write,
                     const Origin& where) {
    fs::create_directories(target.parent_path());
    std::string tmp = target.string() + ".tmp";
    std::string error;
    // On failure only the temporary file is removed; an earlier version of the target stays as it
    // was.
    if (!write(tmp, error)) {
        std::remove(tmp.c_str());
        throw AssetError(where.file, where.line, error);
    }
    // The error_code form of rename does not throw, so the failure can be reported as an
    // AssetError with the place in the manifest.
    std::error_code ec;
    fs::rename(tmp, target, ec);
    if (ec) throw AssetError(where.file, where.line, "cannot write " + target.string() + ": " + ec.message());
}

void writeText(const fs::path& target, const std::string& text, const Origin& where) {
    writeAtomically(target, [&](const std::string& path, std::string& error) {
        std::ofstream out(path, std::ios::binary);
        out << text;
        // Closing flushes the buffer, so a full disk may only show up here; the stream has to be
        // tested after this, not before.
        out.close();
        if (!out) error = "cannot write " + path;
        return bool(out);
    }, where);
}

// A sheet counts as two files, and losing either the image or the plist forces a rebuild. File
// times play no part; only the stamp's text is compared.
bool upToDate(const Job& job, const fs::path& outDir) {
    fs::path out = outDir / job.file;
    if (!fs::exists(out)) return false;
    if (job.isSheet && !fs::exists(outDir / plistPathFor(job.file))) return false;
    return readFile(out.string() + ".stamp") == job.stamp;
}

// Returns images in the order of tasks, whichever thread made them. The tasks only point at their
// text and name, so the jobs must stay in place until this returns.
std::vector<Image> rasteriseAll(const std::vector<std::pair<const Expanded*, const std::string*>>& tasks,
                                int jobs) {
    std::vector<Image> images(tasks.size());
    std::vector<std::optional<AssetError>> errors(tasks.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // fetch_add hands out each index once, so a slot of images or errors has a single writer
        // and needs no lock.
        for (size_t k; (k = next.fetch_add(1)) < tasks.size();) {
            try {
                images[k] = rasterise(*tasks[k].first, *tasks[k].second);
            } catch (const AssetError& e) {
                // An exception leaving a thread's function would end the process, so it is kept in
                // its slot and thrown after the join.
                errors[k] = e;
            }
        }
    };
    // The first frame on this thread sets up the font machinery before the workers share it.
    if (!tasks.empty()) {
        // Task 0 is done right here, so the workers start at 1.
        next = 1;
        try {
            images[0] = rasterise(*tasks[0].first, *tasks[0].second);
        } catch (const AssetError& e) {
            errors[0] = e;
        }
    }
    std::vector<std::thread> threads;
    int n = std::max(1, std::min<int>(jobs, int(tasks.size())));
    // Counts from 1 because the calling thread works too: n = 4 starts three threads. With no
    // tasks n is 1, and worker() returns at once.
    for (int t = 1; t < n; ++t) threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads) t.join();
    for (auto& e : errors)  // the first fault in output order, the same every run
        if (e) throw *e;
    return images;
}

}  // namespace

// Expansion and rasterising finish for all jobs before the first output is written, so a fault in
// a template leaves the out folder untouched. A sheet that does not fit is only found in the
// writing loop, after earlier jobs may have been written.
BuildReport buildAssets(const BuildOptions& options) {
    ManifestReader reader;
    reader.addFolder(options.assetsDir);
    Manifest manifest = reader.finish();
    TemplateEngine engine(options.assetsDir);
    const fs::path outDir(options.outDir);

    std::vector<Job> jobs;
    auto addJob = [&](Job job) {
        Hasher h;
        h.add(kToolVersion);
        h.add(job.file);
        h.add(std::to_string(job.quality));
        // The settings are hashed along with the text, so a new quality or faintest value rebuilds
        // an output whose templates did not change.
        h.add(std::to_string(job.faintest));
        for (size_t k = 0; k < job.frames.size(); ++k) {
            const FrameSpec& f = *job.frames[k];
            if (!engine.exists(f.src))
                throw AssetError(f.where.file, f.where.line, "missing source \"" + f.src + "\"");
            try {
                job.svgs.push_back(engine.expandFile(f.src, f.params));
            } catch (const AssetError& e) {
                // Name the frame too: one template serves many frames.
                throw AssetError(e.file(), e.line(),
                                 std::string(e.what()) + " (frame \"" + f.name + "\" at " + f.where.file + ":" +
                                     std::to_string(f.where.line) + ")");
            }
            h.add(f.name);
            // Hashing the expanded text rather than the source file catches a changed parameter as
            // well as a changed template.
            h.add(job.svgs.back().text);
        }
        job.stamp = h.hex() + "\n";
        jobs.push_back(std::move(job));
    };
    for (const SheetSpec& s : manifest.sheets) {
        Job job{s.file, true, 0, s.faintest, s.where, {}, {}, {}};
        for (const FrameSpec& f : s.frames) job.frames.push_back(&f);
        addJob(std::move(job));
    }
    for (const PictureSpec& p : manifest.pictures)
        addJob(Job{p.file, false, p.quality, 0, p.frame.where, {&p.frame}, {}, {}});

    BuildReport report;
    // Points into jobs, which must not grow from here on, since a reallocation would leave these
    // pointers dangling.
    std::vector<Job*> dirty;
    for (Job& job : jobs) {
        if (upToDate(job, outDir)) {
            (job.isSheet ? report.sheetsUpToDate : report.picturesUpToDate)++;
        } else {
            dirty.push_back(&job);
        }
    }

    std::vector<std::pair<const Expanded*, const std::string*>> tasks;
    // Flattens the jobs: a sheet of 3 frames, a sheet of 2 and a picture take images 0-2, 3-4 and
    // 5.
    for (Job* job : dirty)
        for (size_t k = 0; k < job->frames.size(); ++k) tasks.push_back({&job->svgs[k], &job->frames[k]->name});
    // hardware_concurrency may return 0 when the number is unknown, hence the lower bound of 1.
    int threads = options.jobs > 0 ? options.jobs : int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<Image> images = rasteriseAll(tasks, threads);
    report.framesRasterised = int(images.size());

    size_t next = 0;
    for (Job* job : dirty) {
        const fs::path target = outDir / job->file;
        if (job->isSheet) {
            std::vector<FrameSize> sizes;
            std::vector<PlacedFrame> placed;
            for (size_t k = 0; k < job->frames.size(); ++k) {
                Image& img = images[next + k];
                // Changes the image in place, before composeSheet reads it through the pointer
                // stored in placed.
                clearFaintest(img, job->faintest);
                sizes.push_back({img.width, img.height});
                placed.push_back({job->frames[k]->name, &img, {}});
            }
            next += job->frames.size();
            std::optional<PackResult> packed = packFrames(sizes);
            if (!packed)
                throw AssetError(job->where.file, job->where.line,
                                 "sheet \"" + job->file + "\" does not fit " + std::to_string(kMaxSheetSide) + " x " +
                                     std::to_string(kMaxSheetSide) + ": its frames take " +
                                     std::to_string(paddedArea(sizes)) + " square pixels with padding");
            // The rectangles are matched by index, in the order in which the sizes were handed to
            // packFrames.
            for (size_t k = 0; k < placed.size(); ++k) placed[k].rect = packed->rects[k];
            Image sheet = composeSheet(packed->width, packed->height, placed);
            writeAtomically(target, [&](const std::string& path, std::string& error) {
                return writePng(sheet, path, error);
            }, job->where);
            std::string texture = fs::path(job->file).filename().string();
            writeText(outDir / plistPathFor(job->file), plistText(texture, packed->width, packed->height, placed),
                      job->where);
            if (options.log)
                *options.log << "assetc: " << job->file << " " << packed->width << "x" << packed->height << ", "
                             << placed.size() << " frames\n";
            report.sheetsBuilt++;
        } else {
            const Image& img = images[next++];
            std::string ext = target.extension().string();
            // Lower case lets .PNG and .png pick the same writer. An extension other than .svg or
            // .png ends up as JPEG.
            std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) { return char(std::tolower(c)); });
            // An SVG picture is the expanded template itself (for scalable icons); it is
            // rasterised all the same, so librsvg has accepted what is written.
            if (ext == ".svg") writeText(target, job->svgs.front().text, job->where);
            else writeAtomically(target, [&](const std::string& path, std::string& error) {
                return ext == ".png" ? writePng(img, path, error) : writeJpeg(img, path, job->quality, error);
            }, job->where);
            if (options.log) *options.log << "assetc: " << job->file << " " << img.width << "x" << img.height << "\n";
            report.picturesBuilt++;
        }
        // The stamp goes last: an interrupted build redoes this output next time.
        writeText(target.string() + ".stamp", job->stamp, job->where);
    }
    if (options.log)
        *options.log << "assetc: " << report.sheetsBuilt << " sheets and " << report.picturesBuilt
                     << " pictures built, " << report.sheetsUpToDate + report.picturesUpToDate << " up to date\n";
    return report;
}

}  // namespace assetc
