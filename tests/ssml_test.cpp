#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/ssml.h"

// The server's markup: what is read, where the marks and pauses stand, and that nothing of a
// tag is ever taken for words.
namespace {

using std::chrono::milliseconds;

// A message's parts as text: words as they are, [name] for a mark, (N ms) for a pause.
std::string Parts(const std::string& markup) {
    std::string shown;
    for (const SsmlPart& part : ParseSsml(markup)) {
        switch (part.kind) {
            case SsmlPart::Kind::kText:
                shown += part.text;
                break;
            case SsmlPart::Kind::kMark:
                shown += "[" + part.text + "]";
                break;
            case SsmlPart::Kind::kBreak:
                shown += "(" + std::to_string(part.pause.count()) + " ms)";
                break;
        }
    }
    return shown;
}

TEST(Ssml, ReadsTextMarksAndBreaksAndLeavesEveryTagOut) {
    struct Case {
        const char* markup;
        const char* parts;
    };
    const Case cases[] = {
        {"<speak>Dzień dobry.</speak>", "Dzień dobry."},
        {"<speak>Raz.<mark name=\"__spd_0\"/> Dwa.<mark name=\"__spd_1\"/></speak>", "Raz.[__spd_0] Dwa.[__spd_1]"},
        {"<speak>a<mark name='m'/>b<mark   name = \"x y\" /></speak>", "a[m]b[x y]"},
        {"<speak>Raz<break time=\"300ms\"/>dwa<break time=\"1.5s\"/>trzy<break time=\"2s\"/></speak>",
         "Raz(300 ms)dwa(1500 ms)trzy(2000 ms)"},
        {"<speak>a<break strength=\"none\"/>b<break strength=\"x-weak\"/>c<break strength=\"strong\"/>d<break/>e</speak>",
         "a(0 ms)b(100 ms)c(700 ms)d(400 ms)e"},
        {"<speak>a<break time=\"36000s\"/>b<break time=\"-5s\"/>c<break time=\"soon\"/></speak>", "a(10000 ms)b(400 ms)c(400 ms)"},
        {"<speak><emphasis level=\"strong\">bardzo</emphasis> <prosody rate=\"slow\">wolno</prosody></speak>",
         "bardzo wolno"},
        {"<?xml version=\"1.0\"?><!DOCTYPE speak><speak><!-- komentarz <mark name=\"no\"/> -->tak<![CDATA[ nie ]]></speak>",
         "tak"},
        {"<speak>a &lt;b&gt; &amp; &quot;c&quot; &apos;d&apos; &#322;&#x142; &#X41;</speak>", "a <b> & \"c\" 'd' łł A"},
        {"<speak>&nbsp;x &#0; y &#xD800; z &#1114112; w &bogus</speak>", " x   y   z   w &bogus"},
        {"<speak>AT&T</speak>", "AT&T"},
        {"<speak><mark name=\"a&amp;b\"/></speak>", "[a&b]"},
        {"<speak>tekst <niedomknięty znacznik mówi tylko to", "tekst "},
        {"<speak>a</speak>\n", "a\n"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Parts(c.markup), c.parts) << c.markup;
}

TEST(Ssml, JoinsTextAcrossTagsItLeavesOut) {
    const std::vector<SsmlPart> parts = ParseSsml("<speak>Ala <voice name=\"pl1\">ma</voice> kota.</speak>");
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].kind, SsmlPart::Kind::kText);
    EXPECT_EQ(parts[0].text, "Ala ma kota.");
}

// <say-as>, <prosody>, <emphasis> and <sub> give the text inside them its style; a closing tag
// goes back to the style around the element, and an element closed that is not open changes
// nothing.
TEST(Ssml, ElementsGiveTheTextInsideThemItsStyle) {
    struct Case {
        const char* markup;
        std::vector<std::pair<std::string, SsmlStyle>> texts;
    };
    const Case cases[] = {
        {"<speak>Kod <say-as interpret-as=\"digits\">123</say-as>.</speak>",
         {{"Kod ", {}}, {"123", {false, true, 1.0, 1.0}}, {".", {}}}},
        {"<say-as interpret-as=\"characters\">PZU</say-as>", {{"PZU", {true, false, 1.0, 1.0}}}},
        {"<prosody rate=\"x-slow\" pitch=\"+12st\">Kot <prosody rate=\"200%\">pije</prosody></prosody> mleko",
         {{"Kot ", {false, false, 0.5, 2.0}}, {"pije", {false, false, 1.0, 2.0}}, {" mleko", {}}}},
        {"<emphasis>Tak</emphasis>", {{"Tak", {false, false, 0.9, 1.1}}}},
        {"<sub alias=\"Światowa Organizacja Zdrowia\">WHO</sub> radzi", {{"Światowa Organizacja Zdrowia radzi", {}}}},
        {"a</prosody>b<prosody rate=\"nonsense\"/>c", {{"abc", {}}}},
        {"<prosody rate=\"50%\"><prosody rate=\"50%\"><prosody rate=\"50%\">x</prosody></prosody></prosody>",
         {{"x", {false, false, 0.25, 1.0}}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, SsmlStyle>> texts;
        for (const SsmlPart& part : ParseSsml(c.markup)) {
            if (part.kind == SsmlPart::Kind::kText) texts.emplace_back(part.text, part.style);
        }
        ASSERT_EQ(texts.size(), c.texts.size()) << c.markup;
        for (std::size_t k = 0; k < texts.size(); ++k) {
            EXPECT_EQ(texts[k].first, c.texts[k].first) << c.markup;
            EXPECT_TRUE(texts[k].second == c.texts[k].second) << c.markup << ": part " << k;
        }
    }
}

}  // namespace
