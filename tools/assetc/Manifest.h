#pragma once
// The manifest: every output sheet and picture, and for each of its frames the
// SVG template and the parameters to expand it with. Several manifest files may
// add frames to one sheet. Series and "%s" language pairs are expanded here, so
// a FrameSpec is exactly one picture to rasterise.

#include <string>
#include <vector>

#include "tools/assetc/Params.h"
#include "tools/assetc/Template.h"

namespace assetc {

struct FrameSpec {
    std::string name;  // frame name as written to the property list
    std::string src;   // template path relative to the assets folder
    Params params;     // attributes plus built-ins (i, first, last, n, t, lang, font)
    Origin where;      // the manifest element it came from
};

struct SheetSpec {
    std::string file;  // e.g. "myplayer/MyPlayer.png"; the plist sits beside it
    std::vector<FrameSpec> frames;  // sorted by name
    Origin where;                   // first manifest element naming the sheet
    // Texels with a lower alpha are made wholly transparent: for effects, whose
    // faintest fringes change no pixel to the eye but would still be drawn.
    int faintest = 0;
};

struct PictureSpec {
    std::string file;  // ".png", ".jpg" or ".jpeg"
    int quality = 90;  // JPEG quality
    FrameSpec frame;
};

struct Manifest {
    std::vector<SheetSpec> sheets;      // sorted by file
    std::vector<PictureSpec> pictures;  // sorted by file
};

class ManifestReader {
public:
    // Adds one manifest file's entries; `name` is used in messages. Throws AssetError.
    void addText(const std::string& text, const std::string& name);
    // Adds every assetsDir/manifest/*.xml, in file-name order.
    void addFolder(const std::string& assetsDir);
    // Sorts, checks frame names are unique across all sheets, and returns the result.
    Manifest finish();

private:
    std::vector<SheetSpec> sheets_;
    std::vector<PictureSpec> pictures_;
};

// Fills a frame-name pattern: "%s" becomes `prefix`, one "%d" / "%02d" style
// field becomes `index` (only when `hasIndex`), "%%" becomes "%". Throws ExprError.
std::string formatFrameName(const std::string& pattern, const std::string& prefix, bool hasIndex,
                            long index);

// "dir/Name.png" -> "dir/Name.plist".
std::string plistPathFor(const std::string& sheetFile);

}  // namespace assetc
