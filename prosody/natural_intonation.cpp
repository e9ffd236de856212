/*
 * Turns each phrase into a pitch curve and samples it for its phones. A Contour collects anchors
 * in semitones around a baseline that runs through the phrase, adds the accents and then the
 * ending that the phrase's kind asks for, sorts them by time and interpolates between them.
 * LayContours reads the curve in hertz, once at the middle of each phone and again at the
 * percentages PointsOf picks. The phones' starts and durations must be final before this runs,
 * since every anchor is placed by them.
 */
#include <algorithm>
#include <cmath>
#include <iterator>

#include "phones/phone_set.h"
#include "prosody/natural_data.h"
#include "prosody/natural_timeline.h"

namespace prosody {
namespace {

// A turn of the contour: at `time` ms from the phrase's start the pitch is `semitones` from
// the reference.
struct Anchor {
    double time;
    double semitones;
};

struct IntonationParameters {
    // In hertz, the pitch of 0 semitones; the other values are semitones.
    double reference = Parameter("reference pitch");
    double phraseStart = Parameter("phrase start");
    double phraseEnd = Parameter("phrase end");
    double accent = Parameter("accent");
    double questionWordAccent = Parameter("question word accent");
    double exclamationAccent = Parameter("exclamation accent");
    double statementEnd = Parameter("statement end");
    double exclamationEnd = Parameter("exclamation end");
    double questionWordEnd = Parameter("question word end");
    double yesNoLow = Parameter("yes-no low");
    double yesNoEnd = Parameter("yes-no end");
    double continuationLow = Parameter("continuation low");
    double continuationEnd = Parameter("continuation end");
    double openEnd = Parameter("open end");
};

const IntonationParameters& Parameters() {
    static const IntonationParameters parameters;
    return parameters;
}

// How far before a stressed vowel its accent begins to rise, and after it falls back.
constexpr double kAccentRise = 90;
constexpr double kAccentFall = 130;

class Contour {
public:
    // The last accent is the nucleus and gets the phrase's ending instead of a plain accent;
    // without accents the last vowel serves, and without vowels the nucleus is -1.
    explicit Contour(const Phrase& phrase) : phrase_(phrase), length_(phrase.Length()) {
        const IntonationParameters& p = Parameters();
        anchors_.push_back({0, Baseline(0)});
        const int nucleus = phrase.accents.empty() ? LastVowel() : phrase.accents.back();
        for (int accent : phrase.accents) {
            if (accent == nucleus) break;
            AddAccent(accent, accent == phrase.questionWord ? p.questionWordAccent : p.accent);
        }
        AddNucleus(nucleus);
        // Close accents interleave: a vowel from 100 to 200 ms falls back at 330, while one
        // starting at 250 begins to rise at 160. The sort is stable because anchors at one time
        // must keep the order they were added in, which decides the value At leaves that time
        // with.
        std::stable_sort(anchors_.begin(), anchors_.end(), [](const Anchor& a, const Anchor& b) { return a.time < b.time; });
    }

    // Before the first anchor and after the last the pitch holds level. Where several anchors
    // share a time, the first gives the pitch at that time and the last is where the next stretch
    // starts from.
    double At(double time) const {
        auto after = std::find_if(anchors_.begin(), anchors_.end(), [time](const Anchor& a) { return a.time >= time; });
        if (after == anchors_.begin()) return after->semitones;
        if (after == anchors_.end()) return anchors_.back().semitones;
        const Anchor& before = *std::prev(after);
        if (after->time <= before.time) return after->semitones;
        // Between 0 semitones at 100 ms and 4 at 200 ms, 150 ms gives 0 + 4 * 50 / 100 = 2.
        return before.semitones + (after->semitones - before.semitones) * (time - before.time) / (after->time - before.time);
    }

private:
    double Baseline(double time) const {
        const IntonationParameters& p = Parameters();
        // A phrase of no length stays at its starting pitch, which avoids dividing by zero.
        return length_ > 0 ? p.phraseStart + (p.phraseEnd - p.phraseStart) * time / length_ : p.phraseStart;
    }

    int LastVowel() const {
        for (int at = static_cast<int>(phrase_.phones.size()) - 1; at >= 0; --at) {
            if (phrase_.phones[static_cast<std::size_t>(at)].vowel) return at;
        }
        return -1;
    }

    const TimedPhone& PhoneAt(int at) const { return phrase_.phones[static_cast<std::size_t>(at)]; }
    double Middle(int at) const { return PhoneAt(at).start + PhoneAt(at).duration / 2; }

    // A rise to `height` above the baseline at the middle of the vowel and back.
    void AddAccent(int vowel, double height) {
        const double peak = Middle(vowel);
        const double before = std::max(0.0, PhoneAt(vowel).start - kAccentRise);
        // Both feet are kept within the phrase. A vowel at 500 ms lasting 80 rises from 410, peaks
        // at 540 and is back on the baseline at 710.
        const double after = std::min(length_, PhoneAt(vowel).start + PhoneAt(vowel).duration + kAccentFall);
        anchors_.push_back({before, Baseline(before)});
        anchors_.push_back({peak, Baseline(peak) + height});
        anchors_.push_back({after, Baseline(after)});
    }

    // The last accent and the end, shaped by the phrase's kind; nothing of an earlier accent
    // reaches past the nucleus's start.
    void AddNucleus(int vowel) {
        const IntonationParameters& p = Parameters();
        const double start = vowel >= 0 ? PhoneAt(vowel).start : length_;
        const double lead = std::max(0.0, start - kAccentRise);
        // With the nucleus at 400 ms the lead is 310: an earlier accent that peaks at 300 and
        // falls back at 480 loses its fall, and the pitch returns to the baseline by 310 instead.
        // The anchor at 0 survives, as the lead is never negative.
        anchors_.erase(std::remove_if(anchors_.begin(), anchors_.end(), [lead](const Anchor& a) { return a.time > lead; }),
                       anchors_.end());
        anchors_.push_back({lead, Baseline(lead)});
        switch (phrase_.end) {
            case PhraseEnd::kYesNoQuestion:
                // The low and the end are measured from the reference, not from the baseline, and
                // the pitch climbs from the vowel's start to the phrase's end with no peak
                // between.
                anchors_.push_back({start, p.yesNoLow});
                anchors_.push_back({length_, p.yesNoEnd});
                return;
            case PhraseEnd::kContinuation:
                anchors_.push_back({start, p.continuationLow});
                anchors_.push_back({length_, p.continuationEnd});
                return;
            case PhraseEnd::kStatement:
                return Fall(vowel, p.accent, p.statementEnd);
            case PhraseEnd::kExclamation:
                return Fall(vowel, p.exclamationAccent, p.exclamationEnd);
            case PhraseEnd::kInformationQuestion:
                // The peak belongs to the question word alone; when a later word holds the
                // nucleus, its vowel stays on the baseline and the pitch only moves to its end.
                return Fall(vowel, vowel == phrase_.questionWord ? p.questionWordAccent : 0.0, p.questionWordEnd);
            case PhraseEnd::kOpen:
                return Fall(vowel, p.accent, p.openEnd);
        }
    }

    // `height` is added to the baseline, while `end` is a pitch of its own. With no vowel there is
    // no peak, only the line to the end.
    void Fall(int vowel, double height, double end) {
        if (vowel >= 0) {
            const double peak = Middle(vowel);
            anchors_.push_back({peak, Baseline(peak) + height});
        }
        anchors_.push_back({length_, end});
    }

    // Held by reference, so the phrase must outlive the contour.
    const Phrase& phrase_;
    double length_;
    std::vector<Anchor> anchors_;
};

// Twelve semitones double the pitch: from a reference of 100, 12 gives 200 and -12 gives 50.
int Hertz(double semitones) { return static_cast<int>(std::lround(Parameters().reference * std::pow(2.0, semitones / 12))); }

bool IsVoiced(const TimedPhone& timed) {
    const Voice voice = FactsOf(timed.phone->GetSymbol()).voicing.voice;
    return voice != Voice::kVoiceless;
}

// A vowel takes two points, so that the engine draws the contour's slope across it; a voiced
// consonant one; a voiceless one none but at a phrase's edge, where the contour starts and ends.
PitchPoints PointsOf(const Contour& contour, const Phrase& phrase, std::size_t at) {
    const TimedPhone& timed = phrase.phones[at];
    std::vector<int> percents;
    // The percentages are added in rising order, so a phrase of a single vowel gets 0, 20, 80 and
    // 100.
    if (at == 0) percents.push_back(0);
    if (timed.vowel) {
        percents.insert(percents.end(), {20, 80});
    } else if (IsVoiced(timed)) {
        percents.push_back(50);
    }
    if (at + 1 == phrase.phones.size()) percents.push_back(100);
    PitchPoints points;
    for (int percent : percents) {
        points.push_back({percent, Hertz(contour.At(timed.start + timed.duration * percent / 100))});
    }
    return points;
}

}  // namespace

void LayContours(const std::vector<Phrase>& phrases, std::unordered_map<const CTrans*, PitchPoints>& points) {
    for (const Phrase& phrase : phrases) {
        const Contour contour(phrase);
        for (std::size_t at = 0; at < phrase.phones.size(); ++at) {
            const TimedPhone& timed = phrase.phones[at];
            timed.phone->SetPitch(Hertz(contour.At(timed.start + timed.duration / 2)));
            PitchPoints phonePoints = PointsOf(contour, phrase, at);
            // A voiceless phone inside a phrase gets no entry in the map, only the single pitch
            // set above.
            if (!phonePoints.empty()) points[timed.phone] = std::move(phonePoints);
        }
    }
}

}  // namespace prosody
