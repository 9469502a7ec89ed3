// The string query answered from the index against the store, through the exports of libraries
// loaded as a host loads them: each language twice, with its index and without, asked the same
// questions in the same order. Every result, every size and every byte of the record and of the
// text buffer must be the same; a library whose index was made from other data must answer as the
// store does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/LocaleDLLFunctions.h"
#include "include/lclib.h"
#include "platform/LibraryLoad.h"
#include "stream/ResourceStream.h"
#include "string_store/LocaleStringDataFormat.h"
#include "tests/LocaleDataIndexLibraries.h"

namespace {

constexpr std::uint8_t Pattern = 0xAA;

class TLoadedLibrary {
 public:
  explicit TLoadedLibrary(const std::string& path) : Library(LibraryLoad(path)) {
    if (Library == nullptr) {
      ADD_FAILURE() << path << ": " << LibraryLoadErrorText();
      return;
    }
    EXPECT_EQ(LocaleDLLFunctionsFind(Library, Functions), "") << path;
    EXPECT_EQ(Functions.Initialize(), 1) << path;
  }
  ~TLoadedLibrary() {
    if (Library == nullptr) return;
    Functions.UnInitialize();
    LibraryUnload(Library);
  }
  TLoadedLibrary(const TLoadedLibrary&) = delete;
  TLoadedLibrary& operator=(const TLoadedLibrary&) = delete;

  bool Loaded() const { return Library != nullptr && Functions.DataGet != nullptr; }
  TLocaleDLLFunctions Functions;

 private:
  TLibraryHandle Library;
};

// One question: an identifier and the text point's bytes as the host hands them over.
struct TQuestion {
  std::uint32_t ID = 0;
  std::vector<std::uint8_t> TextPoint;  // may hold an odd last byte
  bool TextPointNull = false;
};

// How the host offers the buffer for the text.
struct TBufferOffer {
  std::uint32_t Capacity;
  bool Null;
};
constexpr TBufferOffer BufferOffers[] = {{0, true}, {1024, false}, {3, false}, {100, true}, {2, false}, {7, false}};

struct TAnswer {
  std::int32_t Result = 0;
  std::vector<std::uint8_t> Record;
  std::vector<std::uint8_t> Buffer;
  bool operator==(const TAnswer&) const = default;
};

TAnswer Ask(TLoadedLibrary& library, const TQuestion& question, const TBufferOffer& offer) {
  std::vector<std::uint8_t> textPoint = question.TextPoint;
  std::vector<std::uint8_t> buffer(offer.Capacity + 16, Pattern);
  std::vector<std::uint8_t> record(40, Pattern);
  const auto fieldSet = [&](std::size_t offset, std::uint32_t value) {
    std::memcpy(record.data() + offset, &value, 4);
  };
  fieldSet(0, question.ID);
  fieldSet(4, static_cast<std::uint32_t>(textPoint.size()));
  fieldSet(8, question.TextPointNull || textPoint.empty() ? 0 : HostAddressOf(textPoint.data()));
  fieldSet(12, offer.Capacity);
  fieldSet(16, offer.Null ? 0 : HostAddressOf(buffer.data()));
  std::uint32_t errorCode = 0x12345678u;
  TAnswer answer;
  answer.Result = LocaleDLLQueryCall(library.Functions.DataGet, 0, HostAddressOf(record.data()),
                                     static_cast<std::uint32_t>(record.size()), errorCode);
  // The addresses differ from one call to the next; what the library wrote does not.
  fieldSet(8, 0);
  fieldSet(16, 0);
  answer.Record = record;
  answer.Buffer = buffer;
  return answer;
}

std::vector<std::uint8_t> UnitsBytes(const std::u16string& text) {
  std::vector<std::uint8_t> bytes;
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

// Every letter of the text point in the case that `change` gives it.
template <typename TChange>
std::u16string LettersChanged(std::u16string text, TChange change) {
  for (std::size_t index = 0; index < text.size(); ++index) {
    const char16_t unit = text[index];
    if ((unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z')) text[index] = change(unit, index);
  }
  return text;
}

// The first ASCII letter `letter` (either case) of the text replaced by `by`; the text as it was
// when it has none.
std::u16string LetterReplaced(std::u16string text, char16_t letter, char16_t by) {
  for (char16_t& unit : text) {
    if (unit == letter || unit == letter - 0x20) {
      unit = by;
      break;
    }
  }
  return text;
}

struct TEntry {
  std::uint32_t ID;
  std::u16string TextPoint;
  std::u16string Text;
};

std::vector<TEntry> EntriesRead(const char16_t* resourceName) {
  std::vector<TEntry> entries;
  TResourceStream stream(resourceName);
  EXPECT_TRUE(stream.Found());
  const auto end = LocaleStringRecordsWalk(stream, [&](const TLocaleStringRecord& record) {
    entries.push_back(
        {record.Entry.ID, std::u16string(record.Entry.TextPoint.View()), std::u16string(record.Entry.Text.View())});
    return true;
  });
  EXPECT_EQ(end.End, TLocaleStringRecordsEnd::Complete);
  return entries;
}

// Every lookup form over the entries: by identifier (with and without a text point), by text point
// as stored and in other letter cases, with an odd last byte, cut or extended, with letters that
// are not ASCII; and questions that no entry answers.
std::vector<TQuestion> QuestionsMake(const std::vector<TEntry>& entries) {
  std::vector<TQuestion> questions;
  const auto byTextPoint = [&](const std::u16string& textPoint) { questions.push_back({0, UnitsBytes(textPoint)}); };
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const TEntry& entry = entries[index];
    const std::u16string& other = entries[(index * 7 + 3) % entries.size()].TextPoint;
    questions.push_back({entry.ID, {}});
    questions.push_back({entry.ID, UnitsBytes(other)});
    questions.push_back({entry.ID + 1, UnitsBytes(entry.TextPoint)});
    byTextPoint(entry.TextPoint);
    byTextPoint(LettersChanged(entry.TextPoint, [](char16_t unit, std::size_t) { return unit | 0x20; }));
    byTextPoint(LettersChanged(entry.TextPoint, [](char16_t unit, std::size_t) { return unit & ~0x20; }));
    byTextPoint(
        LettersChanged(entry.TextPoint, [](char16_t unit, std::size_t at) { return at % 2 ? unit ^ 0x20 : unit; }));
    std::vector<std::uint8_t> odd = UnitsBytes(entry.TextPoint);
    odd.push_back(0x41);
    questions.push_back({0, odd});
    byTextPoint(entry.TextPoint.substr(0, entry.TextPoint.size() - 1));
    byTextPoint(entry.TextPoint + u"x");
    // Letters whose capitals, or which themselves, lie outside ASCII: the platform upper-cases them.
    if (index % 5 == 0) {
      byTextPoint(LetterReplaced(entry.TextPoint, u'i', u'\u0131'));  // dotless i
      byTextPoint(LetterReplaced(entry.TextPoint, u's', u'\u017F'));  // long s
      byTextPoint(LetterReplaced(entry.TextPoint, u'k', u'\u212A'));  // Kelvin sign
      byTextPoint(LetterReplaced(entry.TextPoint, u'a', u'\uFF41'));  // fullwidth a
      byTextPoint(entry.TextPoint + u"\u00E9");
    }
  }
  questions.push_back({0, {}});
  questions.push_back({0, {0x41}});
  questions.push_back({0, UnitsBytes(entries.front().TextPoint), true});  // a null buffer with a size
  questions.push_back({0, UnitsBytes(u"\u78BA\u5B9A")});
  questions.push_back({0, UnitsBytes(std::u16string(600, u'A'))});
  for (const std::uint32_t id : {1u, 2u, 331u, 429u, 661u, 0x7FFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFFFu})
    questions.push_back({id, {}});
  return questions;
}

// Asks both libraries every question with every buffer offer; the number of hits.
int AnswersCompare(TLoadedLibrary& indexed, TLoadedLibrary& store, const std::vector<TQuestion>& questions,
                   const std::string& name) {
  int hits = 0;
  for (std::size_t index = 0; index < questions.size(); ++index) {
    for (const TBufferOffer& offer : BufferOffers) {
      const TAnswer expected = Ask(store, questions[index], offer);
      const TAnswer answer = Ask(indexed, questions[index], offer);
      if (answer != expected) {
        ADD_FAILURE() << name << ": question " << index << " (identifier " << questions[index].ID << ", "
                      << questions[index].TextPoint.size() << " text point bytes), capacity " << offer.Capacity
                      << (offer.Null ? " without a buffer" : "") << ": result " << answer.Result << ", the store's "
                      << expected.Result;
        return hits;
      }
      hits += answer.Result;
    }
  }
  return hits;
}

TEST(LocaleDataIndexDifferentialTest, EveryLanguageAnswersWithItsIndexAsTheStoreDoes) {
  for (const TLocaleDataIndexLanguage& language : LocaleDataIndexLanguages) {
    const std::vector<TEntry> entries = EntriesRead(language.StringData);
    ASSERT_FALSE(entries.empty()) << language.Name;
    TLoadedLibrary indexed(language.Indexed);
    TLoadedLibrary store(language.Store);
    ASSERT_TRUE(indexed.Loaded() && store.Loaded()) << language.Name;
    const int hits = AnswersCompare(indexed, store, QuestionsMake(entries), language.Name);
    // Seven forms find each entry (two by identifier, five by text point), with each buffer offer.
    EXPECT_GE(hits, static_cast<int>(7 * std::size(BufferOffers) * entries.size())) << language.Name;
    if (testing::Test::HasFailure()) return;
  }
}

// Each text of the data, asked by identifier with a buffer of its exact size and one of 8 bytes
// more: its bytes arrive whole and not one byte beside them is written. Both libraries share the
// copy into the host's buffer, which the comparison above cannot see.
TEST(LocaleDataIndexDifferentialTest, EveryTextArrivesWholeAndNothingBesideIt) {
  for (const TLocaleDataIndexLanguage& language : LocaleDataIndexLanguages) {
    const std::vector<TEntry> entries = EntriesRead(language.StringData);
    for (const char* path : {language.Indexed, language.Store}) {
      TLoadedLibrary library(path);
      ASSERT_TRUE(library.Loaded()) << path;
      for (const TEntry& entry : entries) {
        const std::vector<std::uint8_t> text = UnitsBytes(entry.Text);
        for (const std::uint32_t spare : {0u, 8u}) {
          const TAnswer answer = Ask(library, {entry.ID, {}}, {static_cast<std::uint32_t>(text.size()) + spare, false});
          std::vector<std::uint8_t> expected(answer.Buffer.size(), Pattern);
          std::copy(text.begin(), text.end(), expected.begin());
          std::uint32_t size = 0;
          std::memcpy(&size, answer.Record.data() + 12, 4);
          EXPECT_EQ(answer.Result, 1) << path << " " << entry.ID;
          EXPECT_EQ(size, text.size()) << path << " " << entry.ID;
          ASSERT_EQ(answer.Buffer, expected) << path << ": identifier " << entry.ID << ", " << text.size()
                                             << " bytes, capacity " << text.size() + spare;
        }
      }
    }
  }
}

TEST(LocaleDataIndexDifferentialTest, AnIndexThatDoesNotMatchLeavesEveryAnswerToTheStore) {
  const std::vector<TEntry> entries = EntriesRead(u"DATA0404");
  const struct {
    const char* Why;
    const char* Library;
  } cases[] = {
      {"an index made from another language's data", LCLIB_MISMATCH_LIBRARY_PATH},
      {"an index of the format before, made from the same data", LCLIB_INDEXVERSION2_LIBRARY_PATH},
  };
  TLoadedLibrary store(LCLIB_STORE0404_LIBRARY_PATH);
  ASSERT_TRUE(store.Loaded());
  for (const auto& row : cases) {
    TLoadedLibrary library(row.Library);
    ASSERT_TRUE(library.Loaded()) << row.Why;
    const int hits = AnswersCompare(library, store, QuestionsMake(entries), row.Why);
    EXPECT_GE(hits, static_cast<int>(7 * std::size(BufferOffers) * entries.size())) << row.Why;
  }
}

}  // namespace
