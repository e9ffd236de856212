#include "lexicon/dictionary.h"

namespace lexicon {

Dictionary::Dictionary(std::string_view bytes) : automaton_(Automaton::Of(bytes)) {}

}  // namespace lexicon
