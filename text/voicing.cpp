#include <cstddef>
#include <vector>

#include "phones/phone_set.h"
#include "phones/trans.h"
#include "text/sentence.h"

namespace {

// The flat list, with what the pass asks of each phone.
struct Phone {
    CTrans* trans;
    bool edge;              // a space or a mark: the end of a word
    bool oneLetterWOrZ;     // the whole of the word w or z
};

const PhoneFacts& Facts(const Phone& phone) { return FactsOf(phone.trans->GetSymbol()); }

bool IsEdgeByte(unsigned char byte) { return FactsOf(CString(static_cast<char>(byte))).mark != Mark::kNone; }

// The text and the list part their words at the same spaces and marks, which no stage before
// this one drops or adds, so the n-th word of the text is the n-th of the list.
std::vector<Phone> PhonesOf(CTransList& list, const CString& text) {
    std::vector<bool> oneLetterWOrZ;  // by word
    int wordLength = 0;
    bool wOrZ = false;
    for (int i = 0; i <= text.GetLength(); ++i) {
        if (i == text.GetLength() || IsEdgeByte(text[i])) {
            oneLetterWOrZ.push_back(wordLength == 1 && wOrZ);
            wordLength = 0;
        } else {
            wOrZ = ++wordLength == 1 && (text[i] == 'w' || text[i] == 'z');
        }
    }
    std::vector<Phone> phones;
    std::size_t word = 0;
    for (CObject* element : list) {
        auto* trans = static_cast<CTrans*>(element);
        const bool edge = FactsOf(trans->GetSymbol()).mark != Mark::kNone;
        phones.push_back({trans, edge, !edge && word < oneLetterWOrZ.size() && oneLetterWOrZ[word]});
        if (edge) ++word;
    }
    return phones;
}

void TakeVoice(CTrans& phone, Voice voice) {
    const Voicing& voicing = FactsOf(phone.GetSymbol()).voicing;
    if (voicing.voice != voice && voicing.partner != nullptr) phone.SetSymbol(voicing.partner);
}

bool IsW(const Phone& phone) { return phone.trans->GetSymbol() == CString("w"); }
bool IsV(const Phone& phone) { return phone.trans->GetSymbol() == CString("v"); }

// What the obstruent at p hears after it: the index of the next phone that is not a space (the
// list's size at the end), and whether a word boundary stood between. The w of a word-final ł
// right after the obstruent is looked through (padł, jadł obiad).
struct Next {
    std::size_t index;
    bool acrossWords;
};

Next NextAfter(const std::vector<Phone>& phones, std::size_t p) {
    std::size_t q = p + 1;
    if (q < phones.size() && IsW(phones[q]) && (q + 1 == phones.size() || phones[q + 1].edge)) ++q;
    bool acrossWords = false;
    while (q < phones.size() && Facts(phones[q]).mark == Mark::kWordGap) {
        acrossWords = true;
        ++q;
    }
    return {q, acrossWords};
}

}  // namespace

// Voicing as Polish speaks it, over the flat list after the letter rules, which decide each
// letter by its neighbours and leave a cluster across a word boundary or a one-letter word as
// the letters say. From right to left, so that a whole cluster takes the voice of its last
// obstruent: before an obstruent other than v, an obstruent takes its voice, across a word
// boundary too (przed domem, jest gotowy); at a word's end before anything else, and before a
// mark or the text's end, it is voiceless (nad morzem), except the one-letter words w and z,
// which keep their voice before a vowel, a sonorant or v (w ogrodzie, z nami). Inside a word
// before a vowel, a sonorant or v the letter rules' sound stands. Then, from left to right, a
// v right after a voiceless obstruent of its word is f (czwórka, szwedzki), which the letter
// rules cannot see behind the z of cz and sz.
void CSentence::AssimilateVoicing() {
    std::vector<Phone> phones = PhonesOf(m_list, m_text);
    for (std::size_t p = phones.size(); p-- > 0;) {
        if (!Facts(phones[p]).IsObstruent()) continue;
        const Next next = NextAfter(phones, p);
        const bool atEnd = next.index == phones.size();
        if (!atEnd && Facts(phones[next.index]).IsObstruent() && !IsV(phones[next.index])) {
            TakeVoice(*phones[p].trans, Facts(phones[next.index]).voicing.voice);
        } else if (next.acrossWords || atEnd || phones[next.index].edge) {
            const bool voicedOneLetterWord = phones[p].oneLetterWOrZ && !atEnd && !phones[next.index].edge;
            TakeVoice(*phones[p].trans, voicedOneLetterWord ? Voice::kVoiced : Voice::kVoiceless);
        }
    }
    for (std::size_t p = 1; p < phones.size(); ++p) {
        if (IsV(phones[p]) && Facts(phones[p - 1]).voicing.voice == Voice::kVoiceless) {
            TakeVoice(*phones[p].trans, Voice::kVoiceless);
        }
    }
}
