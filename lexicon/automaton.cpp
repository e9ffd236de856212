#include "lexicon/automaton.h"

namespace lexicon {
namespace {

constexpr std::string_view kMagic = "\\fsa";
constexpr unsigned char kVersion = 0xC6;
// The flags this reader knows: FLEXIBLE, STOPBIT and NEXTBIT, which every CFSA2 automaton
// has; NUMBERS (0x100) would put a count before each node's arcs.
constexpr unsigned kKnownFlags = 0x0007;
constexpr std::size_t kHeader = 8;  // magic, version, two bytes of flags, the label table's size
constexpr std::size_t kMostArcs = 256;  // of a node: one a byte

// An arc's first byte: its target follows the node's last arc, it is the node's last, it
// accepts, and the index of its label in the label table (0: the label is the next byte).
constexpr unsigned kTargetNext = 0x80;
constexpr unsigned kLastArc = 0x40;
constexpr unsigned kFinalArc = 0x20;
constexpr unsigned kLabelIndex = 0x1F;

}  // namespace

std::optional<Automaton> Automaton::Of(std::string_view bytes) {
    if (bytes.size() < kHeader || bytes.substr(0, kMagic.size()) != kMagic ||
        static_cast<unsigned char>(bytes[4]) != kVersion) {
        return std::nullopt;
    }
    const unsigned flags = static_cast<unsigned char>(bytes[5]) << 8 | static_cast<unsigned char>(bytes[6]);
    const std::size_t labels = static_cast<unsigned char>(bytes[7]);
    if (flags != kKnownFlags || bytes.size() < kHeader + labels + 1) return std::nullopt;
    Automaton automaton(bytes.substr(kHeader + labels), bytes.substr(kHeader, labels));
    // The first node holds one arc to the root, so that an empty sequence has a place.
    automaton.root_ = automaton.Target(0);
    if (automaton.root_ == 0 || !automaton.Within(automaton.root_)) return std::nullopt;
    Arc arc = automaton.root_;
    for (std::size_t arcs = 0; arcs < kMostArcs && automaton.Within(arc); ++arcs, arc = automaton.After(arc)) {
        Arc& first = automaton.rootArcs_[automaton.Label(arc)];
        if (first == 0) first = arc;
        if (automaton.IsLast(arc)) break;
    }
    return automaton;
}

std::optional<Automaton::Node> Automaton::Follow(Node node, std::string_view bytes) const {
    if (node == root_ && !bytes.empty()) {
        const Arc arc = rootArcs_[static_cast<unsigned char>(bytes[0])];
        if (arc == 0) return std::nullopt;
        node = Target(arc);
        bytes.remove_prefix(1);
    }
    for (const char byte : bytes) {
        if (node == 0) return std::nullopt;
        Arc arc = node;
        for (std::size_t arcs = 1; Within(arc) && Label(arc) != static_cast<unsigned char>(byte); ++arcs) {
            if (IsLast(arc) || arcs == kMostArcs) return std::nullopt;
            arc = After(arc);
        }
        if (!Within(arc)) return std::nullopt;
        node = Target(arc);
    }
    return node;
}

unsigned char Automaton::Label(Arc arc) const {
    const unsigned index = Byte(arc) & kLabelIndex;
    if (index == 0) return Byte(arc + 1);
    return index < labels_.size() ? static_cast<unsigned char>(labels_[index]) : 0;
}

bool Automaton::IsLast(Arc arc) const { return (Byte(arc) & kLastArc) != 0; }

bool Automaton::IsFinal(Arc arc) const { return (Byte(arc) & kFinalArc) != 0; }

Automaton::Arc Automaton::After(Arc arc) const {
    const unsigned flags = Byte(arc);
    Arc after = arc + 1;
    if ((flags & kLabelIndex) == 0) ++after;
    if ((flags & kTargetNext) == 0) {
        while (Within(after) && (Byte(after) & 0x80) != 0) ++after;  // the target, seven bits a byte
        ++after;
    }
    return after;
}

Automaton::Node Automaton::Target(Arc arc) const {
    if ((Byte(arc) & kTargetNext) != 0) {
        for (std::size_t arcs = 1; Within(arc) && !IsLast(arc); ++arcs) {
            if (arcs == kMostArcs) return 0;  // no node has more: the automaton is damaged
            arc = After(arc);
        }
        return After(arc);
    }
    Arc at = arc + ((Byte(arc) & kLabelIndex) == 0 ? 2 : 1);
    Node target = 0;
    for (unsigned shift = 0; Within(at) && shift < 32; shift += 7) {
        const unsigned byte = Byte(at++);
        target |= static_cast<Node>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) break;
    }
    return target;
}

}  // namespace lexicon
