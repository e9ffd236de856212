#include "text/sentence.h"

#include <algorithm>
#include <vector>

#include "phones/structure.h"
#include "phones/trans.h"

namespace {

constexpr int kFewestSyllables = 3;
constexpr int kExclamationPeak = 250;
constexpr int kStatementEnd = 180;
constexpr int kQuestionRaise = 30;
constexpr double kFallShare = 0.4;
// The engine rejects a pitch of zero or below; a long walk after a short count would get there.
constexpr int kLowestWalkPitch = 100;

// Syllables 1, 2, ... of every group but the last, in order: the phones a fall runs over.
std::vector<CTrans*> FallPhones(CTransList& groups) {
    std::vector<CTrans*> phones;
    int groupsSeen = 0;
    for (CTransList& group : Groups(groups)) {
        if (++groupsSeen == groups.GetCount()) break;
        int index = 0;
        for (CTransList& syllable : Syllables(group)) {
            if (index++ == 0) continue;
            for (CTrans& phone : Phones(syllable)) phones.push_back(&phone);
        }
    }
    return phones;
}

// Syllable 0 of group 0, or null when there is none or it holds no phone.
CTransList* FirstSyllable(CTransList& groups) {
    CTransList* group = groups.GetListAtIndex(0);
    CTransList* syllable = group ? group->GetListAtIndex(0) : nullptr;
    return syllable && syllable->GetCount() > 0 ? syllable : nullptr;
}

// Each phone of the fall, fallLength of them at most, lies fallStep below the one before,
// starting fallStep below `from`.
void LayFall(CTransList& groups, int from, int fallStep, double fallLength) {
    int pitch = from;
    int fallen = 0;
    for (CTrans* phone : FallPhones(groups)) {
        pitch -= fallStep;
        phone->SetPitch(std::max(pitch, kLowestWalkPitch));
        if (static_cast<double>(++fallen) == fallLength) break;
    }
}

// The first syllable climbs to the peak; then the walk falls from the peak in steps, over
// 0.4 of the counted phones.
void LayExclamation(CTransList& groups, int countedPhones) {
    CTransList* climb = FirstSyllable(groups);
    if (!climb) return;
    const int climbPhones = climb->GetCount();
    climb->GetTransAtIndex(climbPhones - 1)->SetPitch(kExclamationPeak);
    const int firstPitch = climb->GetTransAtIndex(0)->GetPitch();
    const int climbStep = (kExclamationPeak - firstPitch) / climbPhones;
    for (int k = 0; k <= climbPhones - 2; ++k) {
        climb->GetTransAtIndex(k)->SetPitch(kExclamationPeak - (k + 1) * climbStep);
    }

    const int fallLength = static_cast<int>(countedPhones * kFallShare);
    if (fallLength == 0) return;
    LayFall(groups, kExclamationPeak, (kExclamationPeak - firstPitch) / fallLength, fallLength);
}

// The last syllable of the last phrase falls from its first phone's pitch to about 180.
void LayStatement(CTransList& groups) {
    CTransList* phrase = groups.GetListAtIndex(groups.GetCount() - 2);
    if (!phrase || phrase->GetCount() == 0) return;
    CTransList& last = *phrase->GetListAtIndex(phrase->GetCount() - 1);
    const int lastPhones = last.GetCount();
    if (lastPhones == 0) return;
    const int startPitch = last.GetTransAtIndex(0)->GetPitch();
    const int fallStep = (startPitch - kStatementEnd) / lastPhones;
    for (int k = 0; k <= lastPhones - 1; ++k) last.GetTransAtIndex(k)->SetPitch(startPitch - (k + 1) * fallStep);
}

// The first syllable rises by 30; then the walk falls from the raised first phone, in steps
// that would spend 30 Hz over 0.4 of the counted phones. The step is taken in double, so
// three counted phones give 24, not 25.
void LayQuestion(CTransList& groups, int countedPhones) {
    CTransList* climb = FirstSyllable(groups);
    if (!climb) return;
    const int climbPhones = climb->GetCount();
    CTrans* lastPhone = climb->GetTransAtIndex(climbPhones - 1);
    lastPhone->SetPitch(lastPhone->GetPitch() + kQuestionRaise);
    const int firstPitch = climb->GetTransAtIndex(0)->GetPitch();
    const int climbStep = kQuestionRaise / climbPhones;
    for (int k = 0; k <= climbPhones - 2; ++k) {
        climb->GetTransAtIndex(k)->SetPitch(firstPitch + kQuestionRaise - (k + 1) * climbStep);
    }

    // A count of 0, or -1 after a short last phrase, gives no fall that ends.
    const double fallLength = countedPhones * kFallShare;
    if (fallLength <= 0) return;
    LayFall(groups, firstPitch + kQuestionRaise, static_cast<int>(kQuestionRaise / fallLength), fallLength);
}

}  // namespace

// The contour is chosen by the text's last byte that is not a space, so spaces after the final
// mark (or the quote that became one) change nothing; it needs three syllables in all, pauses
// included.
void CSentence::SetIntonation() {
    int last = m_text.GetLength() - 1;
    while (last >= 0 && m_text[last] == ' ') --last;
    if (last < 0 || CountSyllables() < kFewestSyllables) return;
    switch (m_text[last]) {
        case '!': LayExclamation(m_list, CountPhonesFrom(1, 0)); break;
        case '.': LayStatement(m_list); break;
        case '?': LayQuestion(m_list, CountPhonesFrom(1, 0)); break;
        default: break;
    }
}
