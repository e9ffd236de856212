#include <cstddef>
#include <string_view>
#include <vector>

#include "phones/phone_set.h"
#include "phones/trans.h"
#include "text/polish_letters.h"
#include "text/sentence.h"

namespace {

// The flat list, with the facts of each phone's symbol as the pass leaves it.
struct Phone {
    CTrans* trans;
    const PhoneFacts* facts;
    bool oneLetterWOrZ;  // the whole of the word w or z

    bool IsEdge() const { return facts->mark != Mark::kNone; }  // a space or a mark ends a word
    bool Is(std::string_view symbol) const { return symbol == facts->symbol; }
    bool IsObstruentButV() const { return facts->IsObstruent() && !Is("v"); }

    void TakeVoice(Voice voice) {
        const Voicing& voicing = facts->voicing;
        if (voicing.voice == voice || voicing.partner == nullptr) return;
        trans->SetSymbol(voicing.partner);
        facts = &FactsOf(voicing.partner);
    }
};

// The text and the list part their words at the same spaces and marks, which no stage before
// this one drops or adds, so the n-th word of the text is the n-th of the list.
std::vector<Phone> PhonesOf(CTransList& list, const CString& text) {
    std::vector<bool> oneLetterWOrZ;  // by word
    int wordLength = 0;
    bool wOrZ = false;
    for (int i = 0; i <= text.GetLength(); ++i) {
        if (i == text.GetLength() || polish::IsWordEdge(static_cast<char>(text[i]))) {
            oneLetterWOrZ.push_back(wordLength == 1 && wOrZ);
            wordLength = 0;
        } else {
            wOrZ = ++wordLength == 1 && (text[i] == 'w' || text[i] == 'z');
        }
    }
    std::vector<Phone> phones;
    phones.reserve(static_cast<std::size_t>(list.GetCount()));
    std::size_t word = 0;
    for (CObject* element : list) {
        auto* trans = static_cast<CTrans*>(element);
        Phone phone{trans, &FactsOf(trans->GetSymbol()), false};
        if (phone.IsEdge()) {
            ++word;
        } else {
            phone.oneLetterWOrZ = word < oneLetterWOrZ.size() && oneLetterWOrZ[word];
        }
        phones.push_back(phone);
    }
    return phones;
}

// What the obstruent at p hears after it: the index of the next phone that is not a space (the
// list's size at the end), and whether a word boundary stood between. The w of a word-final ł
// right after the obstruent is looked through (padł, jadł obiad).
struct Next {
    std::size_t index;
    bool acrossWords;
};

Next NextAfter(const std::vector<Phone>& phones, std::size_t p) {
    std::size_t q = p + 1;
    if (q < phones.size() && phones[q].Is("w") && (q + 1 == phones.size() || phones[q + 1].IsEdge())) ++q;
    bool acrossWords = false;
    while (q < phones.size() && phones[q].facts->mark == Mark::kWordGap) {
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
        if (!phones[p].facts->IsObstruent()) continue;
        const Next next = NextAfter(phones, p);
        const Phone* heard = next.index < phones.size() ? &phones[next.index] : nullptr;
        if (heard != nullptr && heard->IsObstruentButV()) {
            phones[p].TakeVoice(heard->facts->voicing.voice);
        } else if (next.acrossWords || heard == nullptr || heard->IsEdge()) {
            const bool voicedOneLetterWord = phones[p].oneLetterWOrZ && heard != nullptr && !heard->IsEdge();
            phones[p].TakeVoice(voicedOneLetterWord ? Voice::kVoiced : Voice::kVoiceless);
        }
    }
    for (std::size_t p = 1; p < phones.size(); ++p) {
        if (phones[p].Is("v") && phones[p - 1].facts->voicing.voice == Voice::kVoiceless) {
            phones[p].TakeVoice(Voice::kVoiceless);
        }
    }
}
