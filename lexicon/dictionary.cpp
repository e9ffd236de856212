/*
 * Builds the shared dictionary on the first call; later calls reuse it.
 */
#include "lexicon/dictionary.h"

namespace lexicon {

const Dictionary& PoliMorf() {
    static const Dictionary dictionary(PoliMorfBytes());
    return dictionary;
}

}  // namespace lexicon
