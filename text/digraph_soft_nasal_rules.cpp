// Letter rules whose sound depends on a neighbouring letter: the digraphs cz, sz, rz, ch, dz, dz-acute
// and dz-dot, the soft consonants and pairs, the letter i and the nasal vowels. Each rule answers
// for the phone of the letter at index i; rows are tried in order, the first that holds wins. A
// digraph is voiced or devoiced by the byte after it, i + 2. A soft pair (ci, si, zi, dzi, ni)
// is never: a vowel comes after its consonant, either the i itself or the vowel it softens.
#include "text/polish_letters.h"
#include "text/transcription.h"

using transcription::Becomes;
using transcription::Dropped;
using transcription::Kept;
using transcription::Outcome;
using polish::kCAcute;
using polish::kLStroke;
using polish::kZAcute;
using polish::kZDot;

// Never kept: a plain c is "ts" or "dz".
Outcome CSentence::RuleC(int i) const {
    if (IsCharAt(i + 1, 'i') == 1) return Becomes("ts'");
    if (IsCharAt(i + 1, 'z') == 1 && VoicingContextAt(i + 2, i)) return Becomes("dZ");
    if (IsCharAt(i + 1, 'z') == 1) return Becomes("tS");
    if (IsCharAt(i + 1, 'h') == 1) return Becomes("x");
    if (VoicingContextAt(i + 1, i)) return Becomes("dz");
    return Becomes("ts");
}

Outcome CSentence::RuleCAcute(int) const { return Becomes("ts'"); }

Outcome CSentence::RuleD(int i) const {
    if (IsCharAt(i + 1, 'z') == 1 && IsCharAt(i + 2, 'i') == 1) return Becomes("dz'");
    if (IsCharAt(i + 1, 'z') == 1 && DevoicingContextAt(i + 2)) return Becomes("ts");
    if (IsCharAt(i + 1, 'z') == 1) return Becomes("dz");
    if (IsCharAt(i + 1, kZAcute) == 1 && DevoicingContextAt(i + 2)) return Becomes("ts'");
    if (IsCharAt(i + 1, kZAcute) == 1) return Becomes("dz'");
    if (IsCharAt(i + 1, kZDot) == 1 && DevoicingContextAt(i + 2)) return Becomes("tS");
    if (IsCharAt(i + 1, kZDot) == 1) return Becomes("dZ");
    if (DevoicingContextAt(i + 1)) return Becomes("t");
    return Kept();
}

// rz is voiceless after a voiceless letter too (trz, przy, krz).
Outcome CSentence::RuleR(int i) const {
    if (IsCharAt(i + 1, 'z') == 1 && (DevoicingContextAt(i + 2) || IsVoicelessAt(i - 1) == 1)) return Becomes("S");
    if (IsCharAt(i + 1, 'z') == 1) return Becomes("Z");
    return Kept();
}

// s takes voice from a voiced letter after it even right after a space; only the text's first
// byte stays voiceless.
Outcome CSentence::RuleS(int i) const {
    if (IsCharAt(i + 1, 'i') == 1) return Becomes("s'");
    if (IsCharAt(i + 1, 'z') == 1 && IsVoicedAt(i + 2) == 1 && i != 0) return Becomes("Z");
    if (IsCharAt(i + 1, 'z') == 1) return Becomes("S");
    if (IsVoicedAt(i + 1) == 1 && i != 0) return Becomes("z");
    return Kept();
}

// Voiced before a voiced letter even as the text's first byte.
Outcome CSentence::RuleSAcute(int i) const {
    if (IsVoicedAt(i + 1) == 1) return Becomes("z'");
    return Becomes("s'");
}

// The z of sz, cz, dz and rz is carried by the letter before it.
Outcome CSentence::RuleZ(int i) const {
    if (IsAnyCharAt(i - 1, {'s', 'c', 'd', 'r'})) return Dropped();
    if (IsCharAt(i + 1, 'i') == 1) return Becomes("z'");
    if (DevoicingContextAt(i + 1)) return Becomes("s");
    return Kept();
}

// The z-acute of dz-acute is carried by the d.
Outcome CSentence::RuleZAcute(int i) const {
    if (IsCharAt(i - 1, 'd') == 1) return Dropped();
    if (DevoicingContextAt(i + 1)) return Becomes("s'");
    return Becomes("z'");
}

// The glide needs a vowel letter right after the i, in its own word: a word-final i stays the
// vowel (boli i). After z, c, s and n an i right before a vowel letter only softens the
// consonant; anywhere else it is the vowel i.
Outcome CSentence::RuleI(int i) const {
    if (IsVowelLetterAt(i + 1) == 1 && IsPlosiveAt(i - 1) == 1) return Becomes("j");
    if (IsVowelLetterAt(i + 1) == 1 && IsAnyCharAt(i - 1, {'m', 'f', 'w', 'h', 'l', 'r'})) return Becomes("j");
    if (IsVowelLetterAt(i + 1) == 1 && IsAnyCharAt(i - 1, {'z', 'c', 's', 'n'})) return Dropped();
    return Kept();
}

// Before a stop or an affricate the vowel and its nasal consonant share one symbol, split later;
// ch is a fricative, so the vowel is nasal before it. At a word's end the e-ogonek is said as a
// plain e (się, chwilę). Where no row holds (a vowel, a fricative, m, n, r, j, ...) the vowel
// stays nasal.
Outcome CSentence::RuleEOgonek(int i) const {
    if (IsWordEdgeAt(i + 1)) return Becomes("e");
    if (IsAnyCharAt(i + 1, {'p', 'b'})) return Becomes("em");
    if (IsAnyCharAt(i + 1, {'k', 'g'})) return Becomes("eN");
    if (IsAnyCharAt(i + 1, {'l', kLStroke})) return Becomes("e");
    if (IsCharAt(i + 1, 'c') == 1 && IsCharAt(i + 2, 'h') == 1) return Becomes("e~");
    if (IsCharAt(i + 1, kCAcute) == 1) return Becomes("en'");
    if (IsCharAt(i + 1, 'c') == 1 && IsCharAt(i + 2, 'i') == 1) return Becomes("en'");
    if (IsCharAt(i + 1, 'c') == 1) return Becomes("en");
    if (IsCharAt(i + 1, 'd') == 1 && IsCharAt(i + 2, kZAcute) == 1) return Becomes("en'");
    if (IsCharAt(i + 1, 'd') == 1 && IsCharAt(i + 2, 'z') == 1 && IsCharAt(i + 3, 'i') == 1) return Becomes("en'");
    if (IsCharAt(i + 1, 'd') == 1) return Becomes("en");
    if (IsCharAt(i + 1, 't') == 1) return Becomes("en");
    return Becomes("e~");
}

// As the e-ogonek rule, but at a word's end no row holds, so the vowel stays nasal.
Outcome CSentence::RuleAOgonek(int i) const {
    if (IsAnyCharAt(i + 1, {'p', 'b'})) return Becomes("om");
    if (IsAnyCharAt(i + 1, {'k', 'g'})) return Becomes("oN");
    if (IsAnyCharAt(i + 1, {'l', kLStroke})) return Becomes("o");
    if (IsCharAt(i + 1, 'c') == 1 && IsCharAt(i + 2, 'h') == 1) return Becomes("o~");
    if (IsCharAt(i + 1, kCAcute) == 1) return Becomes("on'");
    if (IsCharAt(i + 1, 'c') == 1 && IsCharAt(i + 2, 'i') == 1) return Becomes("on'");
    if (IsCharAt(i + 1, 'c') == 1) return Becomes("on");
    if (IsCharAt(i + 1, 'd') == 1 && IsCharAt(i + 2, kZAcute) == 1) return Becomes("on'");
    if (IsCharAt(i + 1, 'd') == 1 && IsCharAt(i + 2, 'z') == 1 && IsCharAt(i + 3, 'i') == 1) return Becomes("on'");
    if (IsCharAt(i + 1, 'd') == 1) return Becomes("on");
    if (IsCharAt(i + 1, 't') == 1) return Becomes("on");
    return Becomes("o~");
}
