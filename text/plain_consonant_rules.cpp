// Letter rules of the consonants with a plain sound, and of y, u and o-acute. Each rule answers
// for the phone of the letter at index i; rows are tried in order, the first that holds wins.
#include "text/polish_letters.h"
#include "text/transcription.h"

using transcription::Becomes;
using transcription::Dropped;
using transcription::Kept;
using transcription::Outcome;
using polish::kCAcute;
using polish::kSAcute;
using polish::kZAcute;

// b and g do not look at the byte before them.
Outcome CSentence::RuleB(int i) const {
    if (DevoicingContextAt(i + 1)) return Becomes("p");
    return Kept();
}

Outcome CSentence::RuleG(int i) const {
    if (DevoicingContextAt(i + 1)) return Becomes("k");
    return Kept();
}

// The z-dot of dz-dot is carried by the d.
Outcome CSentence::RuleZDot(int i) const {
    if (IsCharAt(i - 1, 'd') == 1) return Dropped();
    if (DevoicingContextAt(i + 1)) return Becomes("S");
    return Becomes("Z");
}

// f, k, p and t need no end-of-text test: past the last byte the voiced test answers -1.
Outcome CSentence::RuleF(int i) const {
    if (VoicingContextAt(i + 1, i)) return Becomes("v");
    return Kept();
}

Outcome CSentence::RuleK(int i) const {
    if (VoicingContextAt(i + 1, i)) return Becomes("g");
    return Kept();
}

Outcome CSentence::RuleP(int i) const {
    if (VoicingContextAt(i + 1, i)) return Becomes("b");
    return Kept();
}

Outcome CSentence::RuleT(int i) const {
    if (VoicingContextAt(i + 1, i)) return Becomes("d");
    return Kept();
}

// The c of ch carries the sound, whatever the c rule made of it.
Outcome CSentence::RuleH(int i) const {
    if (IsCharAt(i - 1, 'c') == 1) return Dropped();
    return Becomes("x");
}

// The n of ni is soft whatever follows the i, which the i rule keeps or drops; so is an n right
// before a soft consonant of its word (ć, ś, ź, ci, si, zi, dź, dzi).
Outcome CSentence::RuleN(int i) const {
    if (IsCharAt(i + 1, 'i') == 1) return Becomes("n'");
    if (IsAnyCharAt(i + 1, {kCAcute, kSAcute, kZAcute})) return Becomes("n'");
    if (IsAnyCharAt(i + 1, {'c', 's', 'z'}) && IsCharAt(i + 2, 'i') == 1) return Becomes("n'");
    if (IsCharAt(i + 1, 'd') == 1 && IsCharAt(i + 2, kZAcute) == 1) return Becomes("n'");
    if (IsCharAt(i + 1, 'd') == 1 && IsCharAt(i + 2, 'z') == 1 && IsCharAt(i + 3, 'i') == 1) return Becomes("n'");
    if (IsCharAt(i + 1, 'k') == 1) return Becomes("N");
    if (IsCharAt(i + 1, 'g') == 1) return Becomes("N");
    return Kept();
}

Outcome CSentence::RuleNAcute(int) const { return Becomes("n'"); }

Outcome CSentence::RuleLStroke(int) const { return Becomes("w"); }

Outcome CSentence::RuleY(int) const { return Becomes("I"); }

// The au and eu that begin a word are a vowel and the glide w (Australia, eukaliptus), not two
// vowels as in nauka.
Outcome CSentence::RuleU(int i) const {
    if (IsAnyCharAt(i - 1, {'a', 'e'}) && IsWordEdgeAt(i - 2)) return Becomes("w");
    return Becomes("u");
}

Outcome CSentence::RuleOAcute(int) const { return Becomes("u"); }

// The s of x is voiceless wherever the letters stand; the voicing pass gives it its voice.
Outcome CSentence::RulePlainS(int) const { return Becomes("s"); }

// w is voiceless where the other consonants lose their voice and after a voiceless letter, but
// never right after a space.
Outcome CSentence::RuleW(int i) const {
    if (!DevoicingContextAt(i + 1) && IsVoicelessAt(i - 1) != 1) return Becomes("v");
    if (IsCharAt(i - 1, ' ') == 1) return Becomes("v");
    return Becomes("f");
}
