#pragma once

#include <type_traits>

#include "phones/trans.h"
#include "phones/translist.h"

// From grouping on, a sentence's phones form one structure: a list of groups, each a list of
// syllables, each a list of phones (a pause is a phone). Only grouping builds it, so the walks
// below take each element for the kind its level holds. Each walks in order and hands out
// const elements from a const list.

namespace structure_detail {

// A list's elements as `Element`, for range-for.
template <class Element>
class ElementsAs {
public:
    using List = std::conditional_t<std::is_const_v<Element>, const CTransList, CTransList>;
    using Pointer = Element*;

    class iterator {
    public:
        explicit iterator(CObList::const_iterator at) : m_at(at) {}
        Element& operator*() const { return *static_cast<Pointer>(*m_at); }
        iterator& operator++() {
            ++m_at;
            return *this;
        }
        friend bool operator!=(iterator a, iterator b) { return a.m_at != b.m_at; }

    private:
        CObList::const_iterator m_at;
    };

    explicit ElementsAs(List& list) : m_list(list) {}
    iterator begin() const { return iterator(m_list.begin()); }
    iterator end() const { return iterator(m_list.end()); }

private:
    List& m_list;
};

}  // namespace structure_detail

inline structure_detail::ElementsAs<CTransList> Groups(CTransList& sentence) {
    return structure_detail::ElementsAs<CTransList>(sentence);
}
inline structure_detail::ElementsAs<const CTransList> Groups(const CTransList& sentence) {
    return structure_detail::ElementsAs<const CTransList>(sentence);
}
inline structure_detail::ElementsAs<CTransList> Syllables(CTransList& group) {
    return structure_detail::ElementsAs<CTransList>(group);
}
inline structure_detail::ElementsAs<const CTransList> Syllables(const CTransList& group) {
    return structure_detail::ElementsAs<const CTransList>(group);
}
inline structure_detail::ElementsAs<CTrans> Phones(CTransList& syllable) {
    return structure_detail::ElementsAs<CTrans>(syllable);
}
inline structure_detail::ElementsAs<const CTrans> Phones(const CTransList& syllable) {
    return structure_detail::ElementsAs<const CTrans>(syllable);
}

// visit(syllable) for every syllable of every group. The visit may change the syllable's own
// phones, never the groups.
template <class Sentence, class Visit>
void ForEachSyllable(Sentence& sentence, Visit&& visit) {
    for (auto& group : Groups(sentence)) {
        for (auto& syllable : Syllables(group)) visit(syllable);
    }
}

// visit(phone) for every phone of every syllable of every group.
template <class Sentence, class Visit>
void ForEachPhone(Sentence& sentence, Visit&& visit) {
    ForEachSyllable(sentence, [&visit](auto& syllable) {
        for (auto& phone : Phones(syllable)) visit(phone);
    });
}
