#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// A finite-state automaton in morfologik's CFSA2 form, read where its bytes lie: it accepts
// byte sequences, and the sequences that continue a given prefix can be walked without
// allocating. Every offset is checked against the bytes, so a damaged automaton accepts less,
// never reads past its end.
namespace lexicon {

class Automaton {
public:
    using Node = std::uint32_t;
    static constexpr std::size_t kLongestSequence = 256;  // bytes; longer continuations are left out
    // Arcs one walk of the continuations takes at most: a damaged automaton may hold cycles,
    // whose paths would never end; a word of PoliMorf takes a few hundred.
    static constexpr std::size_t kMostSteps = 1 << 16;

    // The automaton in `bytes` ("\fsa", version 0xC6, flags, its label table, its arcs), or
    // nothing when they are no CFSA2 automaton without state numbers.
    static std::optional<Automaton> Of(std::string_view bytes);

    Node Root() const { return root_; }
    // The node reached from `node` by `bytes`, or nothing where an arc is missing.
    std::optional<Node> Follow(Node node, std::string_view bytes) const;
    // visit(sequence) for each sequence that leads from `node` to an accepting arc, in the
    // automaton's order; `sequence` lives until visit returns.
    template <typename Visit>
    void ForEachSequence(Node node, Visit&& visit) const;

private:
    using Arc = std::uint32_t;
    explicit Automaton(std::string_view arcs, std::string_view labels) : arcs_(arcs), labels_(labels) {}
    unsigned char Byte(std::size_t at) const { return at < arcs_.size() ? static_cast<unsigned char>(arcs_[at]) : 0; }
    unsigned char Label(Arc arc) const;
    bool IsLast(Arc arc) const;
    bool IsFinal(Arc arc) const;
    Arc After(Arc arc) const;       // the next arc of the node, or what follows the node's last arc
    Node Target(Arc arc) const;     // 0 for an arc into the final state
    bool Within(Arc arc) const { return arc < arcs_.size(); }

    std::string_view arcs_;
    std::string_view labels_;
    Node root_ = 0;
    // The root's arc of each first byte, 0 where it has none: the root holds the most arcs, and
    // every lookup walks them.
    std::array<Arc, 256> rootArcs_{};
};

template <typename Visit>
void Automaton::ForEachSequence(Node node, Visit&& visit) const {
    if (node == 0 || !Within(node)) return;
    std::array<Arc, kLongestSequence> path;
    std::array<char, kLongestSequence> bytes;
    std::size_t depth = 0;
    path[0] = node;
    for (std::size_t steps = 0; steps < kMostSteps; ++steps) {
        const Arc arc = path[depth];
        bytes[depth] = static_cast<char>(Label(arc));
        if (IsFinal(arc)) visit(std::string_view(bytes.data(), depth + 1));
        const Node target = Target(arc);
        if (target != 0 && Within(target) && depth + 1 < kLongestSequence) {
            path[++depth] = target;
            continue;
        }
        // The next arc of the deepest node that has one.
        for (;;) {
            if (!IsLast(path[depth]) && Within(After(path[depth]))) {
                path[depth] = After(path[depth]);
                break;
            }
            if (depth == 0) return;
            --depth;
        }
    }
}

}  // namespace lexicon
