/*
 * Parses score text line by line into a Score and stops with an exception at the first fault.
 * parseText() splits each line into words and hands them to the handler of the open section, held
 * in block_; block keywords open a section and 'end' returns to the top level. Included files go
 * through the same parseText() recursively and fill the same score_. Names become indexes at once,
 * so instruments and patterns must be defined before they are used. file_ and line_ follow the
 * current line because fail() builds its message from them.
 */
#include "tools/soundc/ScoreParser.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "tools/soundc/ScoreError.h"

namespace soundc {

namespace {

// '#' starts a comment only at the start of a word, so sharps like "F#4" stay notes.
std::vector<std::string> tokens(const std::string& line) {
    std::size_t cut = line.size();
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
            cut = i;
            break;
        }
    std::string body = line.substr(0, cut);
    std::istringstream in(body);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Keeps empty pieces: "C4+" yields "C4" and "", and the callers then reject the empty one as a bad
// note or unknown pattern.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

}  // namespace

// A pattern listed several times counts each time. The bars are only set when a pattern's 'end' is
// reached.
int Score::layerBars(const std::vector<std::size_t>& layer) const {
    int bars = 0;
    for (std::size_t p : layer) bars += patterns[p].bars;
    return bars;
}

// The longest layer sets the block's length; the renderer repeats the others to fill it.
int Score::blockBars(const Block& block) const {
    int longest = 0;
    for (const auto& layer : block.layers) longest = std::max(longest, layerBars(layer));
    return longest;
}

int Score::songBars() const {
    int bars = 0;
    for (const Block& b : song) bars += blockBars(b) * b.repeat;
    return bars;
}

ScoreParser::ScoreParser(Loader loader) : loader_(std::move(loader)) {}

// C4 gives 0 + 12 * 5 = 60, F#3 gives 6 + 48 = 54 and Bb2 gives 10 + 36 = 46. The lowest valid
// result is Cb0 = 11, so -1 cannot be mistaken for a note.
int ScoreParser::noteNumber(const std::string& t) {
    static const int semis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (t.size() < 2 || t[0] < 'A' || t[0] > 'G') return -1;
    int n = semis[t[0] - 'A'];
    std::size_t i = 1;
    if (t[i] == '#') { ++n; ++i; }
    else if (t[i] == 'b') { --n; ++i; }
    // Exactly one octave digit must remain. The length test comes first, so a bare "F#" is refused
    // before t[i] is read past its last character.
    if (i + 1 != t.size() || t[i] < '0' || t[i] > '9') return -1;
    return n + 12 * (t[i] - '0' + 1);
}

// Starts from a fresh Score and section, so one parser can be used again, even after a failed
// parse. The score's name is the file name without folders, up to its first dot: "sfx/jump.score"
// gives "jump".
Score ScoreParser::parse(const std::string& text, const std::string& fileName) {
    score_ = Score{};
    block_ = Section::Top;
    std::string base = fileName.substr(fileName.find_last_of('/') + 1);
    score_.name = base.substr(0, base.find('.'));
    parseText(text, fileName, 0);
    finish();
    return std::move(score_);
}

void ScoreParser::parseText(const std::string& text, const std::string& file, int depth) {
    // An include overwrites the position members, so they are saved here and put back at the end;
    // otherwise later errors in the including file would name the wrong place.
    std::string savedFile = file_;
    int savedLine = line_;
    file_ = file;
    depth_ = depth;
    line_ = 0;
    std::istringstream in(text);
    for (std::string raw; std::getline(in, raw);) {
        ++line_;
        std::vector<std::string> t = tokens(raw);
        if (t.empty()) continue;
        switch (block_) {
            case Section::Top: topLine(t); break;
            case Section::Instrument: instrumentLine(t); break;
            case Section::Pattern: patternLine(t); break;
            case Section::Song: songLine(t); break;
        }
    }
    // A block must close in the included file that opened it. For the outermost file finish()
    // makes this check, as it can point at the opening line.
    if (block_ != Section::Top && depth > 0) fail("block not closed with 'end' before the end of the file");
    if (depth > 0) {
        file_ = savedFile;
        line_ = savedLine;
    }
}

void ScoreParser::topLine(const std::vector<std::string>& t) {
    const std::string& k = t[0];
    // Counts the values after the keyword, hence the + 1.
    auto args = [&](std::size_t n) {
        if (t.size() != n + 1) fail("'" + k + "' takes " + std::to_string(n) + " value(s)");
    };
    // Noted for every top-level line. Lines inside a block don't come here, so while a block is
    // open this is the position of the line that opened it, which finish() reports.
    blockFile_ = file_;
    blockLine_ = line_;
    // The lower limit also keeps barSeconds() from dividing by zero.
    if (k == "tempo") { args(1); score_.tempo = number(t[1], 20, 400); }
    else if (k == "beats") { args(1); score_.beatsPerBar = integer(t[1], 1, 16); }
    else if (k == "steps") { args(1); score_.stepsPerBar = integer(t[1], 1, 96); }
    else if (k == "channels") { args(1); score_.channels = integer(t[1], 1, 2); }
    else if (k == "loop") { args(0); score_.loop = true; }
    else if (k == "length") { args(1); score_.length = number(t[1], 0.001, 600); }
    else if (k == "quality") { args(1); score_.quality = static_cast<float>(number(t[1], -0.1, 1)); }
    else if (k == "seed") { args(1); score_.seed = static_cast<std::uint32_t>(integer(t[1], 1, 1 << 30)); }
    else if (k == "reverb") {
        args(3);
        score_.reverbRoom = static_cast<float>(number(t[1], 0, 1));
        score_.reverbDamp = static_cast<float>(number(t[2], 0, 1));
        score_.reverbWet = static_cast<float>(number(t[3], 0, 2));
    } else if (k == "delay") {
        args(2);
        score_.delayBeats = static_cast<float>(number(t[1], 0.01, 8));
        // The limit below 1 makes the echoes die out and keeps the logarithm in the renderer's
        // tail length below zero; at 0.95 the tail is about 135 echoes.
        score_.delayFeedback = static_cast<float>(number(t[2], 0, 0.95));
    } else if (k == "normalize") {
        if (t.size() != 3 && t.size() != 5) fail("'normalize' takes 'rms DB' and/or 'peak DB'");
        // Reads name and value in pairs: in "normalize rms -18 peak -1" i is 1, then 3. Either
        // name may come first.
        for (std::size_t i = 1; i + 1 < t.size(); i += 2) {
            float db = static_cast<float>(number(t[i + 1], -60, 0));
            if (t[i] == "rms") score_.rmsTarget = db;
            else if (t[i] == "peak") score_.peakTarget = db;
            else fail("unknown level '" + t[i] + "' (rms or peak)");
        }
    } else if (k == "include") {
        args(1);
        if (!loader_) fail("cannot include '" + t[1] + "' here");
        // Also ends a file that includes itself, which would otherwise recurse without limit.
        if (depth_ >= 8) fail("includes nested too deeply");
        std::string text;
        try {
            // Only the loading is inside the try, so a load failure is reported at the include
            // line, while faults within the included text keep their own file and line.
            text = loader_(t[1]);
        } catch (const std::exception& e) {
            fail("cannot include '" + t[1] + "': " + e.what());
        }
        // parseText() sets depth_ to the deeper level. Without restoring it, several includes side
        // by side would count as nested.
        int depth = depth_;
        parseText(text, t[1], depth + 1);
        depth_ = depth;
    } else if (k == "instrument") {
        args(1);
        for (const Instrument& i : score_.instruments)
            if (i.name == t[1]) fail("instrument '" + t[1] + "' defined twice");
        score_.instruments.push_back(Instrument{});
        score_.instruments.back().name = t[1];
        block_ = Section::Instrument;
    } else if (k == "pattern") {
        if (t.size() < 2 || t.size() > 4) fail("'pattern' takes a name, then optionally steps per bar and bars");
        for (const Pattern& p : score_.patterns)
            if (p.name == t[1]) fail("pattern '" + t[1] + "' defined twice");
        Pattern p;
        p.name = t[1];
        // The default is copied now, so a later 'steps' line affects only the patterns after it.
        p.stepsPerBar = t.size() >= 3 ? integer(t[2], 1, 96) : score_.stepsPerBar;
        p.minBars = t.size() == 4 ? integer(t[3], 1, 999) : 0;
        score_.patterns.push_back(std::move(p));
        block_ = Section::Pattern;
    } else if (k == "song") {
        args(0);
        // Holds across includes too, as they all fill the same score_.
        if (!score_.song.empty()) fail("the song is already given");
        block_ = Section::Song;
    } else if (k == "end") {
        fail("'end' without a block");
    } else {
        fail("unknown directive '" + k + "'");
    }
}

// Changes the instrument added last, which is the one whose block is open. Settings left out keep
// the defaults from Score.h, and a repeated setting replaces the earlier one, except 'osc', which
// adds another oscillator. 'volume' is given in dB but stored as a linear factor: -20 becomes 0.1.
void ScoreParser::instrumentLine(const std::vector<std::string>& t) {
    Instrument& in = score_.instruments.back();
    const std::string& k = t[0];
    auto args = [&](std::size_t n) {
        if (t.size() != n + 1) fail("'" + k + "' takes " + std::to_string(n) + " value(s)");
    };
    auto f = [&](std::size_t i, double lo, double hi) { return static_cast<float>(number(t[i], lo, hi)); };
    if (k == "end") {
        args(0);
        if (in.oscs.empty()) fail("instrument '" + in.name + "' has no 'osc'");
        block_ = Section::Top;
    } else if (k == "osc") {
        // Keyword, wave and whole pairs always make an even count: "osc saw level 0.5" has 4
        // words.
        if (t.size() < 2 || t.size() % 2 != 0) fail("'osc' takes a wave and option/value pairs");
        OscSpec o;
        const std::string& w = t[1];
        if (w == "sine") o.wave = Wave::Sine;
        else if (w == "square") o.wave = Wave::Square;
        else if (w == "pulse") o.wave = Wave::Pulse;
        else if (w == "saw") o.wave = Wave::Saw;
        else if (w == "triangle") o.wave = Wave::Triangle;
        else if (w == "noise") o.wave = Wave::Noise;
        else fail("unknown wave '" + w + "'");
        for (std::size_t i = 2; i < t.size(); i += 2) {
            const std::string& opt = t[i];
            if (opt == "level") o.level = f(i + 1, 0, 4);
            else if (opt == "detune") o.detuneCents = f(i + 1, -1200, 1200);
            else if (opt == "octave") o.octave = integer(t[i + 1], -4, 4);
            else if (opt == "width") o.width = f(i + 1, 0.05, 0.95);
            else if (opt == "decay") o.decay = f(i + 1, 0.0005, 30);
            else fail("unknown osc option '" + opt + "'");
        }
        in.oscs.push_back(o);
    } else if (k == "env") {
        args(4);
        in.env = Adsr{f(1, 0, 10), f(2, 0.0005, 30), f(3, 0, 1), f(4, 0.001, 10)};
    } else if (k == "filter") {
        if (t.size() < 3) fail("'filter' takes a mode and a cutoff");
        FilterSpec& fs = in.filter;
        if (t[1] == "lowpass") fs.mode = FilterMode::LowPass;
        else if (t[1] == "highpass") fs.mode = FilterMode::HighPass;
        else if (t[1] == "bandpass") fs.mode = FilterMode::BandPass;
        else fail("unknown filter mode '" + t[1] + "'");
        fs.cutoff = f(2, 10, 20000);
        // Each option moves i on by its own size, 2 words for q and 3 for env. The bounds tests
        // send an option with missing values to the error branch instead of reading past the end.
        for (std::size_t i = 3; i < t.size();) {
            if (t[i] == "q" && i + 1 < t.size()) { fs.q = f(i + 1, 0.1, 20); i += 2; }
            else if (t[i] == "env" && i + 2 < t.size()) {
                fs.envAmount = f(i + 1, -20000, 20000);
                fs.envDecay = f(i + 2, 0.001, 30);
                i += 3;
            } else fail("bad filter option '" + t[i] + "' (q Q, env HZ SECONDS)");
        }
    } else if (k == "sweep") {
        args(3);
        in.sweepFrom = f(1, -96, 96);
        in.sweepTo = f(2, -96, 96);
        in.sweepTime = f(3, 0.0005, 30);
    } else if (k == "vibrato") {
        args(2);
        in.vibratoRate = f(1, 0, 50);
        in.vibratoDepth = f(2, 0, 12);
    } else if (k == "volume") { args(1); in.gain = std::pow(10.0f, f(1, -60, 12) / 20.0f); }
    else if (k == "pan") { args(1); in.pan = f(1, -1, 1); }
    else if (k == "reverb") { args(1); in.reverbSend = f(1, 0, 2); }
    else if (k == "delay") { args(1); in.delaySend = f(1, 0, 2); }
    else if (k == "note") {
        args(1);
        in.baseNote = noteNumber(t[1]);
        if (in.baseNote < 0) fail("bad note '" + t[1] + "'");
    } else fail("unknown instrument setting '" + k + "'");
}

// Adds one line of steps to an instrument's row. Every token but '|' takes one step: "C4 - . x"
// makes a hit at step 0 of length 2, a rest at step 2 and a hit at step 3, leaving row->steps at
// 4. Bar lines are only for the eye; finishPattern() checks the bar lengths.
void ScoreParser::patternLine(const std::vector<std::string>& t) {
    Pattern& p = score_.patterns.back();
    if (t[0] == "end") {
        if (t.size() != 1) fail("'end' takes no value");
        finishPattern();
        block_ = Section::Top;
        return;
    }
    std::string name = t[0];
    // The colon after the instrument's name is optional.
    if (!name.empty() && name.back() == ':') name.pop_back();
    std::size_t inst = instrumentIndex(name);
    PatternRow* row = nullptr;
    for (PatternRow& r : p.rows)
        if (r.instrument == inst) row = &r;  // a second line continues the row
    if (!row) {
        p.rows.push_back(PatternRow{inst, {}, 0});
        row = &p.rows.back();
    }
    const Instrument& instrument = score_.instruments[inst];
    // A continued row may begin with '-' if its last hit reaches the end of the row so far: a hit
    // at step 14 of length 2 does when steps is 16, but not if a rest followed it.
    bool holding = row->steps > 0 && !row->hits.empty() && row->hits.back().step + row->hits.back().length == row->steps;
    for (std::size_t i = 1; i < t.size(); ++i) {
        const std::string& tok = t[i];
        if (tok == "|") continue;
        if (tok == ".") { holding = false; ++row->steps; continue; }
        if (tok == "-") {
            // After a rest this would lengthen a note that has already ended, so it is refused.
            if (!holding) fail("'-' holds nothing: no note before it");
            ++row->hits.back().length;
            ++row->steps;
            continue;
        }
        Hit h;
        h.step = row->steps;
        if (tok == "x" || tok == "o") {
            h.notes.push_back(instrument.baseNote);
            h.velocity = tok == "x" ? 1.0f : 0.5f;
        } else {
            // A chord such as "C4+E4+G4" is one hit with three notes and takes a single step.
            for (const std::string& part : split(tok, '+')) {
                int n = noteNumber(part);
                if (n < 0) fail("bad note '" + part + "'");
                h.notes.push_back(n);
            }
        }
        row->hits.push_back(std::move(h));
        holding = true;
        ++row->steps;
    }
}

// Checks the finished rows and sets the pattern's bars, which the song's lengths depend on. With
// 16 steps per bar, a longest row of 32 steps gives 2 bars, and a row of 24 is an error.
void ScoreParser::finishPattern() {
    Pattern& p = score_.patterns.back();
    if (p.rows.empty()) fail("pattern '" + p.name + "' has no rows");
    int longest = 0;
    for (const PatternRow& r : p.rows) {
        if (r.steps % p.stepsPerBar != 0)
            fail("row '" + score_.instruments[r.instrument].name + "' of pattern '" + p.name + "' has " +
                 std::to_string(r.steps) + " steps, not a whole number of " + std::to_string(p.stepsPerBar) +
                 "-step bars");
        // Rows may differ in length; a shorter one is simply silent after its last step.
        longest = std::max(longest, r.steps);
    }
    p.bars = longest / p.stepsPerBar;
    if (p.minBars > 0 && p.bars > p.minBars)
        fail("pattern '" + p.name + "' is " + std::to_string(p.bars) + " bars, longer than its " +
             std::to_string(p.minBars));
    // A stated bar count can only lengthen the pattern: 2 bars of rows with a count of 4 end in 2
    // bars of silence.
    p.bars = std::max(p.bars, p.minBars);
}

// Turns one line into a block. "drums*2,fill+bass x4" gives the layers drums, drums, fill and
// bass, played together 4 times. Patterns are stored as indexes, which stay valid because patterns
// are only ever appended.
void ScoreParser::songLine(const std::vector<std::string>& t) {
    if (t[0] == "end") {
        if (t.size() != 1) fail("'end' takes no value");
        if (score_.song.empty()) fail("the song is empty");
        block_ = Section::Top;
        return;
    }
    if (t.size() > 2) fail("a song line is LAYER[+LAYER...] [xN], a layer PATTERN[*N][,PATTERN[*N]...]");
    Block b;
    b.line = line_;
    for (const std::string& layerText : split(t[0], '+')) {
        std::vector<std::size_t> layer;
        for (std::string item : split(layerText, ',')) {
            int times = 1;
            std::size_t star = item.find('*');
            if (star != std::string::npos) {
                times = integer(item.substr(star + 1), 1, 999);
                item = item.substr(0, star);
            }
            // The size serves as "not found", since no pattern has that index.
            std::size_t found = score_.patterns.size();
            for (std::size_t i = 0; i < score_.patterns.size(); ++i)
                if (score_.patterns[i].name == item) found = i;
            if (found == score_.patterns.size()) fail("unknown pattern '" + item + "'");
            layer.insert(layer.end(), static_cast<std::size_t>(times), found);
        }
        b.layers.push_back(std::move(layer));
    }
    if (t.size() == 2) {
        if (t[1].size() < 2 || t[1][0] != 'x') fail("repeat must be written xN, not '" + t[1] + "'");
        b.repeat = integer(t[1].substr(1), 1, 999);
    }
    score_.song.push_back(std::move(b));
}

void ScoreParser::finish() {
    if (block_ != Section::Top) {
        // Moves the error from the end of the file back to the line that opened the block.
        line_ = blockLine_;
        file_ = blockFile_;
        fail("block not closed with 'end'");
    }
    if (score_.song.empty()) {
        line_ = 0;
        fail("no song");
    }
}

// The whole token must be a number, so "12abc" fails. NaN has to be refused here because both
// range comparisons are false for it and would let it through.
double ScoreParser::number(const std::string& token, double lo, double hi) const {
    char* end = nullptr;
    double v = std::strtod(token.c_str(), &end);
    if (token.empty() || *end != '\0' || !std::isfinite(v)) fail("'" + token + "' is not a number");
    if (v < lo || v > hi) fail(token + " is out of range [" + std::to_string(lo) + ", " + std::to_string(hi) + "]");
    return v;
}

// The empty test matters for items like "drums*", where nothing follows the star: strtol would
// read that as 0. A number too large for long is clamped to its limits and then fails the range
// test.
int ScoreParser::integer(const std::string& token, int lo, int hi) const {
    char* end = nullptr;
    long v = std::strtol(token.c_str(), &end, 10);
    if (token.empty() || *end != '\0') fail("'" + token + "' is not a whole number");
    if (v < lo || v > hi) fail(token + " is out of range [" + std::to_string(lo) + ", " + std::to_string(hi) + "]");
    return static_cast<int>(v);
}

// Uses the current position, so callers that blame another line must set file_ and line_ first.
void ScoreParser::fail(const std::string& message) const { throw ScoreError(file_, line_, message); }

std::size_t ScoreParser::instrumentIndex(const std::string& name) const {
    for (std::size_t i = 0; i < score_.instruments.size(); ++i)
        if (score_.instruments[i].name == name) return i;
    // fail() does not return, so no value is needed here.
    fail("unknown instrument '" + name + "'");
}

}  // namespace soundc
