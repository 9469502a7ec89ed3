// The one owner of the rule that lets string queries run without the library-wide lock. The index
// is opened once per process, over the library's own resources, which never change while it is
// loaded, and is never written again; a query without the lock reads only the index and those
// resources, and only after it has seen the flag that was set once the index was open. The memory
// that lookups of long keys take is the index's only other state, and only queries under the lock
// touch it.
#pragma once

#include <atomic>
#include <cstdint>

#include "protocol/LocaleDataIndexAnswer.h"
#include "string_store/LocaleStringIndexFormat.h"

class TLocaleDataIndexShared {
 public:
  // Under the library-wide lock, on the first string query after an initialisation. The first call
  // in the process opens the index; later ones repeat what it found and write nothing. True when
  // the index answers every string query from now until Stop.
  [[nodiscard]] bool Start();
  // Under the lock, when the library is uninitialised: queries that begin afterwards take the
  // lock. One that began before still reads the index, which stays open.
  void Stop();
  // From any thread: true between Start and Stop. A query that saw true may call AnswerShared.
  bool Serving() const { return IsServing.load(std::memory_order_acquire); }

  // Without the lock, after Serving gave true: Found with the text delivered, Missed, or
  // NeedsMemory with nothing written, for Answer to answer under the lock.
  [[nodiscard]] TLocaleStringIndexFind AnswerShared(std::uint8_t* record) const { return Index.AnswerShared(record); }
  // Under the lock, while serving: any key, with the memory that a long one needs.
  [[nodiscard]] bool Answer(std::uint8_t* record) { return Index.Answer(record); }

 private:
  enum class TOpening : std::uint8_t { NotTried, Opened, Absent };

  TLocaleDataIndexAnswer Index;  // opened by the first Start alone
  TOpening Opening = TOpening::NotTried;
  std::atomic<bool> IsServing{false};
};
