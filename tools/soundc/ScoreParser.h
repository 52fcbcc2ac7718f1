#pragma once
// Reads the score text format (documented in assets/sounds/README.md).

#include <functional>
#include <string>
#include <vector>

#include "tools/soundc/Score.h"

namespace soundc {

class ScoreParser {
public:
    // Returns the text of an included file; throws std::exception if it cannot.
    using Loader = std::function<std::string(const std::string& name)>;

    explicit ScoreParser(Loader loader = {});

    // Throws ScoreError ("file:line: message") on the first bad line.
    Score parse(const std::string& text, const std::string& fileName);

    // MIDI number of "C4", "F#3", "Bb2"...; -1 if the token is not a note.
    static int noteNumber(const std::string& token);

private:
    enum class Section { Top, Instrument, Pattern, Song };

    void parseText(const std::string& text, const std::string& file, int depth);
    void topLine(const std::vector<std::string>& t);
    void instrumentLine(const std::vector<std::string>& t);
    void patternLine(const std::vector<std::string>& t);
    void songLine(const std::vector<std::string>& t);
    void finishPattern();
    void finish();

    double number(const std::string& token, double lo, double hi) const;
    int integer(const std::string& token, int lo, int hi) const;
    [[noreturn]] void fail(const std::string& message) const;
    std::size_t instrumentIndex(const std::string& name) const;

    Loader loader_;
    Score score_;
    Section block_ = Section::Top;
    std::string file_;
    int line_ = 0;
    int depth_ = 0;
    std::string blockFile_;
    int blockLine_ = 0;
};

}  // namespace soundc
