#include "text/sentence.h"

#include <algorithm>
#include <vector>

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
std::vector<CTrans*> WalkPhones(const CTransList& groups) {
    std::vector<CTrans*> walk;
    for (int g = 0; g < groups.GetCount() - 1; ++g) {
        const CTransList* group = groups.GetListAtIndex(g);
        if (!group) continue;
        for (int s = 1; s < group->GetCount(); ++s) {
            const CTransList* syllable = group->GetListAtIndex(s);
            if (!syllable) continue;
            for (int p = 0; p < syllable->GetCount(); ++p) {
                if (CTrans* phone = syllable->GetTransAtIndex(p)) walk.push_back(phone);
            }
        }
    }
    return walk;
}

// Syllable 0 of group 0, or null when there is none or it holds no phone.
const CTransList* FirstSyllable(const CTransList& groups) {
    const CTransList* group = groups.GetListAtIndex(0);
    const CTransList* syllable = group ? group->GetListAtIndex(0) : nullptr;
    return syllable && syllable->GetCount() > 0 ? syllable : nullptr;
}

// The first syllable climbs to the peak; then the walk falls from the peak in steps, over
// 0.4 of the counted phones.
void LayExclamation(const CTransList& groups, int countedPhones) {
    const CTransList* first = FirstSyllable(groups);
    if (!first) return;
    const int n = first->GetCount();
    first->GetTransAtIndex(n - 1)->SetPitch(kExclamationPeak);
    const int p0 = first->GetTransAtIndex(0)->GetPitch();
    const int d = (kExclamationPeak - p0) / n;
    for (int k = 0; k <= n - 2; ++k) first->GetTransAtIndex(k)->SetPitch(kExclamationPeak - (k + 1) * d);

    const int e = static_cast<int>(countedPhones * kFallShare);
    if (e == 0) return;
    const int s = (kExclamationPeak - p0) / e;
    int v = kExclamationPeak;
    int c = 0;
    for (CTrans* phone : WalkPhones(groups)) {
        v -= s;
        phone->SetPitch(std::max(v, kLowestWalkPitch));
        if (++c == e) break;
    }
}

// The last syllable of the last phrase falls from its first phone's pitch to about 180.
void LayStatement(const CTransList& groups) {
    const CTransList* phrase = groups.GetListAtIndex(groups.GetCount() - 2);
    if (!phrase || phrase->GetCount() == 0) return;
    const CTransList* last = phrase->GetListAtIndex(phrase->GetCount() - 1);
    const int n = last ? last->GetCount() : 0;
    if (n == 0) return;
    const int b = last->GetTransAtIndex(0)->GetPitch();
    const int d = (b - kStatementEnd) / n;
    for (int k = 0; k <= n - 1; ++k) last->GetTransAtIndex(k)->SetPitch(b - (k + 1) * d);
}

// The first syllable rises by 30; then the walk falls from the raised first phone, in steps
// that would spend 30 Hz over 0.4 of the counted phones. The step is taken in double, so
// three counted phones give 24, not 25.
void LayQuestion(const CTransList& groups, int countedPhones) {
    const CTransList* first = FirstSyllable(groups);
    if (!first) return;
    const int n = first->GetCount();
    CTrans* lastPhone = first->GetTransAtIndex(n - 1);
    lastPhone->SetPitch(lastPhone->GetPitch() + kQuestionRaise);
    const int p0 = first->GetTransAtIndex(0)->GetPitch();
    const int d = kQuestionRaise / n;
    for (int k = 0; k <= n - 2; ++k) first->GetTransAtIndex(k)->SetPitch(p0 + kQuestionRaise - (k + 1) * d);

    // A count of 0, or -1 after a short last phrase, gives no fall that ends.
    const double x = countedPhones * kFallShare;
    if (x <= 0) return;
    const int s = static_cast<int>(kQuestionRaise / x);
    int v = p0 + kQuestionRaise;
    int c = 0;
    for (CTrans* phone : WalkPhones(groups)) {
        v -= s;
        phone->SetPitch(std::max(v, kLowestWalkPitch));
        if (static_cast<double>(++c) == x) break;
    }
}

}  // namespace

// The contour is chosen by the text's last byte and needs three syllables in all, pauses
// included.
void CSentence::SetIntonation() {
    if (m_text.IsEmpty() || CountSyllables() < kFewestSyllables) return;
    switch (m_text[m_text.GetLength() - 1]) {
        case '!': LayExclamation(m_list, CountPhonesFrom(1, 0)); break;
        case '.': LayStatement(m_list); break;
        case '?': LayQuestion(m_list, CountPhonesFrom(1, 0)); break;
        default: break;
    }
}
