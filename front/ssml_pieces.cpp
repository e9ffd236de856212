/*
 * Turns a parsed SSML document into a sequence of spoken pieces and silences. Next walks the parts
 * in order, opens a reader over each text part and drains it before taking the next part. The
 * style kept beside the reader gives its pieces their rate and pitch.
 */
#include "front/ssml_pieces.h"

#include <utility>

struct SsmlPieces::Part {
    Part(std::string text, reading::Numbers numbers, const TextPieces::SpokenForm& form)
        : input(TextInput::FromWords(std::move(text))), pieces(input, numbers) {
        pieces.SayAs(form);
    }
    // Must stay declared before pieces, which keeps a reference to it and so has to be built after
    // it and destroyed first.
    TextInput input;
    TextPieces pieces;
};

SsmlPieces::SsmlPieces(const std::string& document, reading::Numbers numbers, const TextPieces::SpokenForm& form)
    : parts_(ParseSsml(document)), numbers_(numbers), form_(form) {}

SsmlPieces::~SsmlPieces() = default;

std::optional<SsmlPieces::Piece> SsmlPieces::Next() {
    for (;;) {
        if (reading_) {
            if (std::optional<std::string> text = reading_->pieces.Next()) {
                // at_ is already past the part being read, so this asks whether another part
                // follows.
                const bool goesOn = at_ < parts_.size() && !EndsSentence(*text);
                return Piece{std::move(*text), 0, reading_->pieces.EndsParagraph(), style_.rate, style_.pitch, goesOn};
            }
            reading_.reset();
        }
        if (at_ == parts_.size()) return std::nullopt;
        SsmlPart& part = parts_[at_++];
        if (part.kind == SsmlPart::Kind::kBreak) return Piece{{}, static_cast<int>(part.pause.count()), false};
        if (part.kind != SsmlPart::Kind::kText) continue;
        // <say-as> spells the part or reads its digits one by one.
        TextPieces::SpokenForm form = form_;
        form.spell = form.spell || part.style.spell;
        style_ = part.style;
        reading_ = std::make_unique<Part>(std::move(part.text), part.style.digits ? reading::Numbers::kDigitByDigit : numbers_,
                                          form);
    }
}

bool SsmlPieces::EndsSentence(const std::string& piece) {
    const std::size_t last = piece.find_last_not_of(' ');
    // Trailing spaces are skipped; an empty or blank piece ends no sentence.
    return last != std::string::npos && std::string_view(".?!").find(piece[last]) != std::string_view::npos;
}
