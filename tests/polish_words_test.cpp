#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "tests/support/console_capture.h"
#include "tests/support/sentence_notation.h"

namespace {

// Ordinary Polish words and short sentences as typed, and the phonemes a Polish speaker says
// for them, in the voice's symbols ("|" is the space between words).
struct Spoken {
    const char* typed;  // UTF-8
    const char* phonemes;
};

const Spoken kPolish[] = {
    // rz is one sound, voiceless after a voiceless consonant and at a word end.
    {u8"rzeka", "Z e k a"},
    {u8"trzy", "t S I"},
    {u8"przez", "p S e s"},
    {u8"rz", "S"},
    {u8"morze", "m o Z e"},
    {u8"brzeg", "b Z e k"},
    {u8"krzesło", "k S e s w o"},
    {u8"drzewo", "d Z e v o"},
    // dź and dż are one sound each.
    {u8"dżem", "dZ e m"},
    {u8"dźwięk", "dz' v j eN k"},
    {u8"dź", "ts'"},
    {u8"dżungla", "dZ u N g l a"},
    {u8"drożdże", "d r o Z dZ e"},
    // After z, c, s, n and dz an i softens the consonant before a vowel and is the vowel i
    // anywhere else.
    {u8"nic", "n' i ts"},
    {u8"zima", "z' i m a"},
    {u8"cicho", "ts' i x o"},
    {u8"dzisiaj", "dz' i s' a j"},
    {u8"dzi", "dz' i"},
    {u8"siedzi na", "s' e dz' i | n a"},
    {u8"ci dom", "ts' i | d o m"},
    {u8"linii", "l i n' i"},
    {u8"kości", "k o s' ts' i"},
    {u8"jeździć", "j e z' dz' i ts'"},
    {u8"cisza", "ts' i S a"},
    {u8"tani", "t a n' i"},
    {u8"ciebie", "ts' e b j e"},
    {u8"siedem", "s' e d e m"},
    {u8"dziewięć", "dz' e v j en' ts'"},
    {u8"nie", "n' e"},
    {u8"ziemia", "z' e m j a"},
    {u8"Basia", "b a s' a"},
    {u8"się", "s' e"},
    // ó is a vowel for the i before it.
    {u8"pióro", "p j u r o"},
    {u8"niósł", "n' u s w"},
    {u8"wiewiórka", "v j e v j u r k a"},
    {u8"miód", "m j u t"},
    {u8"dziób", "dz' u p"},
    {u8"siódmy", "s' u d m I"},
    // h, ś and ć are voiceless.
    {u8"chrzan", "x S a n"},
    {u8"chwała", "x f a w a"},
    {u8"ćwierć", "ts' f j e r ts'"},
    {u8"prośba", "p r o z' b a"},
    {u8"ćwiczenie", "ts' f i tS e n' e"},
    {u8"chrząszcz", "x S o~ S tS"},
    {u8"obchód", "o p x u t"},
    // w gives no voice to the consonant before it.
    {u8"świat", "s' f j a t"},
    {u8"otwarty", "o t f a r t I"},
    {u8"ukwiał", "u k f j a w"},
    {u8"kwiat", "k f j a t"},
    {u8"twój", "t f u j"},
    {u8"swój", "s f u j"},
    {u8"odświeżyć", "o t s' f j e Z I ts'"},
    // A consonant before a punctuation mark is at a word end.
    {u8"Bóg.", "b u k ."},
    {u8"chleb, ser", "x l e p , | s e r"},
    {u8"jeż!", "j e S !"},
    {u8"ząb?", "z om p ?"},
    {u8"krew; potem", "k r e f , | p o t e m"},
    {u8"Wróg, nie przyjaciel.", "v r u k , | n' e | p S I j a ts' e l ."},
    {u8"Co widzisz? Nic.", "ts o | v i dz' i S ? | n' i ts ."},
    // Sounds the rules already gave.
    {u8"jeden", "j e d e n"},
    {u8"szkoła", "S k o w a"},
    {u8"dzwon", "dz v o n"},
    {u8"czy", "tS I"},
    {u8"ręka", "r eN k a"},
    {u8"Kot pije.", "k o t | p i j e ."},
    // A letter Polish does not have is its base letter.
    {u8"Müller", "m u l l e r"},
    {u8"Dvořák", "d v o r a k"},
    {u8"Ibáñez", "i b a n e s"},
    // A colon, a bracket and a dash between spaces are a comma; any other mark is a space.
    {u8"Dobra – zgodził", "d o b r a | , | z g o dz' i w"},
    {u8"Mówią: Obyś żył", "m u v j o~ , | o b I z' | Z I w"},
    {u8"(tak)", ", t a k ,"},
    {u8"Polsko-Japońskiej", "p o l s k o | j a p o n' s k j e j"},
    {u8"„Tak” – rzekł", "| t a k | | , | Z e k w"},
    // x is ks with a plain s, qu is kw, any other q is k, v is w.
    {u8"taxi", "t a k s i"},
    {u8"xero", "k s e r o"},
    {u8"Xawery", "k s a v e r I"},
    {u8"quiz", "k f i s"},
    {u8"Iraq", "i r a k"},
    {u8"VAT", "v a t"},
    // A word-final ę is a plain e; ą stays nasal.
    {u8"będę pisać", "b en d e | p i s a ts'"},
    {u8"chwilę", "x f i l e"},
    {u8"Kocham cię.", "k o x a m | ts' e ."},
    {u8"proszę, idę", "p r o S e , | i d e"},
    {u8"mają.", "m a j o~ ."},
    {u8"idą tu", "i d o~ | t u"},
    // The glide j needs a vowel right after the i in its word, and d takes it too.
    {u8"boli i", "b o l i | i"},
    {u8"kupi owoc", "k u p i | o v o ts"},
    {u8"dieta", "d j e t a"},
    {u8"studio", "s t u d j o"},
    {u8"radio", "r a d j o"},
    // An l is dropped only between two consonant letters.
    {u8"szczególnej", "S tS e g u l n e j"},
    {u8"lśnią", "l s' n' o~"},
    {u8"myśl dobrze", "m I s' l | d o b Z e"},
    {u8"trolla", "t r o l l a"},
    // n before a soft consonant of its word is soft.
    {u8"studencie", "s t u d e n' ts' e"},
    {u8"Handzia", "x a n' dz' a"},
    {u8"kanciasty", "k a n' ts' a s t I"},
    {u8"sensie", "s e n' s' e"},
    {u8"sen się", "s e n | s' e"},
    // ę and ą before ch are the nasal vowels.
    {u8"wąchać", "v o~ x a ts'"},
    {u8"tęcza", "t en tS a"},
    {u8"błędach", "b w en d a x"},
    {u8"węch", "v e~ x"},
    // u after a word-initial a or e is the glide w.
    {u8"Australia", "a w s t r a l j a"},
    {u8"aula", "a w l a"},
    {u8"eukaliptus", "e w k a l i p t u s"},
    {u8"Europa", "e w r o p a"},
    {u8"nauka", "n a u k a"},
    {u8"zauważyć", "z a u v a Z I ts'"},
    // A cluster takes the voice of its last obstruent, across a word boundary too; a word ends
    // voiceless before anything else, but the words w and z keep their voice before a vowel,
    // a sonorant or v.
    {u8"przed domem", "p S e d | d o m e m"},
    {u8"jest gotowy", "j e z d | g o t o v I"},
    {u8"pięć groszy", "p j en' dz' | g r o S I"},
    {u8"tak bo", "t a g | b o"},
    {u8"z sobą", "s | s o b o~"},
    {u8"z bratem", "z | b r a t e m"},
    {u8"nad morzem", "n a t | m o Z e m"},
    {u8"jadł obiad", "j a t w | o b j a t"},
    {u8"padł.", "p a t w ."},
    {u8"w ogrodzie", "v | o g r o dz' e"},
    {u8"W ogrodzie", "v | o g r o dz' e"},
    {u8"z nami", "z | n a m i"},
    {u8"z wami", "z | v a m i"},
    {u8"w Polsce", "f | p o l s ts e"},
    {u8"ale wtedy", "a l e | f t e d I"},
    {u8"a wszystko", "a | f S I s t k o"},
    {u8"przed wojną", "p S e t | v o j n o~"},
    {u8"bez wody", "b e s | v o d I"},
    // v after a voiceless consonant of its word is f.
    {u8"czwórka", "tS f u r k a"},
    {u8"czwarty", "tS f a r t I"},
    {u8"szwedzki", "S f e ts k i"},
    {u8"szwagier", "S f a g j e r"},
};

std::vector<std::string> Phonemes(const char* written) {
    std::vector<std::string> phonemes;
    std::istringstream words(written);
    for (std::string phoneme; words >> phoneme;) phonemes.push_back(phoneme == "|" ? " " : phoneme);
    return phonemes;
}

TEST(PolishAsSpoken, WordsAndShortSentences) {
    for (const Spoken& spoken : kPolish) {
        const ConsoleCapture console;
        auto sentence = CSentence::BuiltThrough(CSentence::Stage::kAssimilateVoicing, CString(TypedTextToCp852(spoken.typed).bytes));
        EXPECT_EQ(SymbolsOf(sentence->List()), Phonemes(spoken.phonemes))
            << "typed \"" << spoken.typed << "\"";
    }
}

}  // namespace
