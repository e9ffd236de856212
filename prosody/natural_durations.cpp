/*
 * Gives the phones and pauses of each phrase their milliseconds, then finds where a long phrase
 * breathes. TimePhrases multiplies a phone's table duration by the factors of its context, divides
 * by the speed and sums the results into start times. PlaceBreaths measures phrases by those
 * starts and durations, so it has to run after TimePhrases. Both take their parameters from one
 * shared set, loaded on first use.
 */
#include <algorithm>
#include <cmath>

#include "phones/phone_set.h"
#include "prosody/natural_data.h"
#include "prosody/natural_timeline.h"

namespace prosody {
namespace {

// The factors of prosody_parameters.txt, read once.
struct DurationFactors {
    double stressedVowel = Parameter("stressed vowel");
    double stressedConsonant = Parameter("stressed consonant");
    double finalVowel = Parameter("final vowel");
    double finalConsonant = Parameter("final consonant");
    double clusterConsonant = Parameter("cluster consonant");
    double longWord = Parameter("long word");
    double veryLongWord = Parameter("very long word");
    double functionWord = Parameter("function word");
    double commaPause = Parameter("comma pause");
    double sentencePause = Parameter("sentence pause");
    double paragraphPause = Parameter("paragraph pause");
    // An exponent for SpeedUp, as are the two speed-ups below, while the pauses above are
    // milliseconds and the factors before them plain multipliers.
    double pauseSpeedUp = Parameter("pause speed-up");
    double breathPhrase = Parameter("breath phrase");
    double breathPause = Parameter("breath pause");
    double unstressedSpeedUp = Parameter("unstressed speed-up");
    double stressedSpeedUp = Parameter("stressed speed-up");
};

const DurationFactors& Factors() {
    static const DurationFactors factors;
    return factors;
}

// How much a speed shortens what goes by `power`: faster speech gives up its pauses and its
// unstressed syllables first; slower speech lengthens everything alike.
double SpeedUp(double speed, double power) { return speed > 1 ? std::pow(speed, power) : speed; }

bool IsConsonant(const std::vector<TimedPhone>& phones, std::size_t at) { return at < phones.size() && !phones[at].vowel; }

// The factors multiply, so a stressed vowel in the phrase's last syllable takes both lengthenings.
// `phones` must be the whole phrase, as the neighbours decide whether a consonant stands in a
// cluster, even across a word boundary.
double DurationAt(const std::vector<TimedPhone>& phones, std::size_t at, double speed) {
    const DurationFactors& f = Factors();
    const TimedPhone& timed = phones[at];
    const PhoneDuration& own = DurationOf(timed.phone->GetSymbol());
    double duration = own.intrinsic;
    if (timed.stressed) duration *= timed.vowel ? f.stressedVowel : f.stressedConsonant;
    if (timed.final) duration *= timed.vowel ? f.finalVowel : f.finalConsonant;
    if (!timed.vowel && (IsConsonant(phones, at + 1) || (at > 0 && IsConsonant(phones, at - 1)))) {
        duration *= f.clusterConsonant;
    }
    // The longer case is tested first and excludes the other: a word of seven syllables takes only
    // the very long factor.
    if (timed.wordSyllables >= 6) {
        duration *= f.veryLongWord;
    } else if (timed.wordSyllables >= 4) {
        duration *= f.longWord;
    }
    if (timed.functionWord) duration *= f.functionWord;
    duration /= SpeedUp(speed, timed.stressed ? f.stressedSpeedUp : f.unstressedSpeedUp);
    // The floor comes after the speed, so that no factor and no pace can push a phone below it.
    return std::max(duration, own.floor);
}

}  // namespace

void TimePhrases(std::vector<Phrase>& phrases, double speed, bool endsParagraph) {
    const DurationFactors& f = Factors();
    for (Phrase& phrase : phrases) {
        double start = 0;
        for (std::size_t at = 0; at < phrase.phones.size(); ++at) {
            TimedPhone& timed = phrase.phones[at];
            // Rounded before it is summed, so that the starts agree with the whole milliseconds
            // given to the phones.
            timed.duration = std::round(DurationAt(phrase.phones, at, speed));
            timed.start = start;
            start += timed.duration;
            timed.phone->SetDuration(static_cast<int>(timed.duration));
        }
        if (!phrase.pause) continue;
        const bool comma = phrase.end == PhraseEnd::kContinuation;
        const bool last = &phrase == &phrases.back();
        // A comma keeps its own pause even at the end of a paragraph; a phrase with no mark pauses
        // like a sentence.
        const double length = comma ? f.commaPause : last && endsParagraph ? f.paragraphPause : f.sentencePause;
        const double pause = length / SpeedUp(speed, f.pauseSpeedUp);
        phrase.pause->SetDuration(static_cast<int>(std::round(pause)));
    }
}

void PlaceBreaths(std::vector<Phrase>& phrases, double speed) {
    const DurationFactors& f = Factors();
    for (Phrase& phrase : phrases) {
        const double length = phrase.Length();
        if (length <= f.breathPhrase || phrase.words.size() < 2) continue;
        // The boundaries within the middle half of the phrase; one that invites a breath wins.
        const Phrase::WordStart* best = nullptr;
        double bestDistance = 0;
        for (std::size_t k = 1; k < phrase.words.size(); ++k) {
            const Phrase::WordStart& word = phrase.words[k];
            const double distance = std::abs(phrase.phones[static_cast<std::size_t>(word.phone)].start - length / 2);
            // In a phrase of 4000 ms, a boundary at 1500 that invites a breath ranks 500 - 4000 =
            // -3500 and beats a plain one at 2000, which ranks 0. One at 900 is 1100 from the
            // middle, beyond the quarter of 1000, and gets no bonus.
            const double rank = distance - (word.invitesBreath && distance < length / 4 ? length : 0);
            if (!best || rank < bestDistance) {
                best = &word;
                bestDistance = rank;
            }
        }
        // `best` is set by now, since a phrase of two words or more has at least one inner
        // boundary.
        phrase.breathBefore = phrase.phones[static_cast<std::size_t>(best->phone)].phone;
        phrase.breath = static_cast<int>(std::round(f.breathPause / SpeedUp(speed, f.pauseSpeedUp)));
    }
}

}  // namespace prosody
