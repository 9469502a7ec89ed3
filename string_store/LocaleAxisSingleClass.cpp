// The locale string store: ordered insertion, the cursor walk, lookups and loading.
#include "string_store/LocaleAxisSingleClass.h"

#include <memory>

#include "platform/Platform.h"
#include "stream/ErrorsCatch.h"
#include "stream/ResourceStream.h"
#include "string_store/LocaleStringDataFormat.h"

TLocaleAxisSingle::TLocaleAxisSingle() {
  LocalOptions = {};
  LocalVariables = {};
  MemoryTopNodeCreate();
}

TLocaleAxisSingle::~TLocaleAxisSingle() { MemoryNodesFree(); }

std::u16string TLocaleAxisSingle::TextPointNormalize(const std::u16string& TextPoint) {
  std::u16string key = TextPoint;
  CodeUnitsUpperCase(key.data(), key.size());
  return key;
}

void TLocaleAxisSingle::MemoryTopNodeCreate() {
  if (LocalVariables.MemoryTopNode != nullptr) return;
  MemoryTopNodeStorage = {};
  LocalVariables.MemoryTopNode = &MemoryTopNodeStorage;
  MemoryLastNode = &MemoryTopNodeStorage;
}

void TLocaleAxisSingle::LocaleDataClear(TLocaleStringData& Data) {
  Data.ID = 0;
  Data.TextPoint.clear();
  Data.Text.clear();
}

bool TLocaleAxisSingle::LocaleDataInsert(const TLocaleStringData& NewLanguageData) {
  TMemoryNodeLink node = MemoryNodeCreate(NewLanguageData.ID, NewLanguageData.TextPoint, NewLanguageData.Text);
  if (node == nullptr) return false;
  MemoryNodeInsert(node);
  return true;
}

TMemoryNodeLink TLocaleAxisSingle::MemoryNodeCreate(std::uint32_t ID, const std::u16string& TextPoint,
                                                    const std::u16string& Text) {
  TMemoryNodeLink node = nullptr;
  (void)ErrorsCatch([&] {
    auto created = std::make_unique<TMemoryNode>();
    created->Data.ID = ID;
    created->Data.TextPoint = TextPointNormalize(TextPoint);
    created->Data.Text = Text;
    node = created.release();
    return true;
  });
  return node;
}

void TLocaleAxisSingle::MemoryNodeInsert(TMemoryNodeLink node) {
  const std::u16string& key = node->Data.TextPoint;
  // Appending when the key lies beyond the last node gives what the walk below would give, since
  // every key in the list is at most the last one; ascending input so costs no walk at all.
  TMemoryNodeLink current = MemoryLastNode;
  if (current->Data.TextPoint.compare(key) >= 0) {
    TMemoryNodeLink head = LocalVariables.MemoryTopNode;
    current = head->Next != nullptr ? head->Next : head;
    // Before the first node whose key is at least the new one, except that a last node with an
    // equal key gets the new node after it.
    while (current->Next != nullptr && current->Data.TextPoint.compare(key) < 0) current = current->Next;
    const int order = current->Data.TextPoint.compare(key);
    if (current->Next != nullptr ? order >= 0 : order > 0) {
      node->Next = current;
      node->Previous = current->Previous;
      current->Previous->Next = node;
      current->Previous = node;
      return;
    }
  }
  node->Previous = current;
  current->Next = node;
  MemoryLastNode = node;
}

void TLocaleAxisSingle::MemoryNodesFree() {
  // A loop, not recursion: the list may hold a great many nodes.
  TMemoryNodeLink node = LocalVariables.MemoryTopNode;
  while (node != nullptr) {
    TMemoryNodeLink next = node->Next;
    if (node != &MemoryTopNodeStorage) delete node;
    node = next;
  }
  MemoryTopNodeStorage = {};
  LocalVariables.MemoryTopNode = nullptr;
  LocalVariables.MemorySearchNode = nullptr;
  LocalVariables.LoadedFromStream = false;
  MemoryLastNode = nullptr;
}

void TLocaleAxisSingle::MemoryClear() {
  MemoryNodesFree();
  MemoryTopNodeCreate();
  LocalVariables.LoadedFromStream = false;
  LocalVariables.LoadedFromResourceName.clear();
}

bool TLocaleAxisSingle::LoadFromStream(TStream& Stream) {
  MemoryClear();
  TLocaleStringRecordsEnd end = TLocaleStringRecordsEnd::Stopped;
  const bool walked = ErrorsCatch([&] {
    end = LocaleStringRecordsWalk(Stream, [&](const TLocaleStringRecord& record) {
            return LocaleDataAddTry(record.Entry.ID, record.Entry.TextPoint, record.Entry.Text);
          }).End;
    return true;
  });
  // A raised error empties the store, and so does an add that failed for want of memory: a load
  // that lost an entry must not report success. A record cut short keeps the records before it.
  if (!walked || end == TLocaleStringRecordsEnd::Stopped) {
    MemoryClear();
    return false;
  }
  if (end != TLocaleStringRecordsEnd::Complete) return false;
  LocalVariables.LoadedFromStream = true;
  return true;
}

bool TLocaleAxisSingle::LoadFromResource(const std::u16string& ResName) {
  MemoryClear();
  const bool loaded = ErrorsCatch([&] {
    TResourceStream stream(ResName);
    return LoadFromStream(stream);
  });
  if (!loaded) return false;
  LocalVariables.LoadedFromResourceName = ResName;
  return true;
}

bool TLocaleAxisSingle::LocaleDataAddTry(const TLocaleStringData& NewLanguageData) {
  return LocaleDataInsert(NewLanguageData);
}

void TLocaleAxisSingle::LocaleDataAdd(const TLocaleStringData& NewLanguageData) {
  (void)LocaleDataAddTry(NewLanguageData);
}

bool TLocaleAxisSingle::LocaleDataAddTry(const std::u16string& TextPoint, const std::u16string& Text) {
  return LocaleDataAddTry(0, TextPoint, Text);
}

void TLocaleAxisSingle::LocaleDataAdd(const std::u16string& TextPoint, const std::u16string& Text) {
  (void)LocaleDataAddTry(TextPoint, Text);
}

bool TLocaleAxisSingle::LocaleDataAddTry(std::uint32_t ID, const std::u16string& TextPoint,
                                         const std::u16string& Text) {
  // The node is built from the parts directly: a load adds every record this way.
  TMemoryNodeLink node = MemoryNodeCreate(ID, TextPoint, Text);
  if (node == nullptr) return false;
  MemoryNodeInsert(node);
  return true;
}

void TLocaleAxisSingle::LocaleDataAdd(std::uint32_t ID, const std::u16string& TextPoint, const std::u16string& Text) {
  (void)LocaleDataAddTry(ID, TextPoint, Text);
}

TMemoryNodeLink TLocaleAxisSingle::MemoryNodeSearch(const std::u16string& Key) {
  if (Key.empty()) return nullptr;
  TMemoryNodeLink& cursor = LocalVariables.MemorySearchNode;
  if (cursor == nullptr) cursor = LocalVariables.MemoryTopNode;
  int order = cursor->Data.TextPoint.compare(Key);
  if (order < 0) {
    while (order < 0) {
      cursor = cursor->Next;
      if (cursor == nullptr) return nullptr;
      order = cursor->Data.TextPoint.compare(Key);
    }
  } else {
    // The head node's empty key ends this walk at the latest, since Key is not empty.
    while (order > 0) {
      cursor = cursor->Previous;
      order = cursor->Data.TextPoint.compare(Key);
    }
  }
  return order == 0 ? cursor : nullptr;
}

TMemoryNodeLink TLocaleAxisSingle::MemoryNodeSearch(std::uint32_t ID) const {
  if (ID == 0) return nullptr;
  for (TMemoryNodeLink node = LocalVariables.MemoryTopNode->Next; node != nullptr; node = node->Next)
    if (node->Data.ID == ID) return node;
  return nullptr;
}

bool TLocaleAxisSingle::LocaleDataGetTry(const std::u16string& TextPoint, TLocaleStringData& Data) {
  const bool found = ErrorsCatch([&] {
    // The key is taken before `Data` is cleared, in case `TextPoint` is `Data.TextPoint` itself.
    const std::u16string key = TextPointNormalize(TextPoint);
    LocaleDataClear(Data);
    TMemoryNodeLink node = MemoryNodeSearch(key);
    if (node == nullptr) return false;
    Data = node->Data;
    return true;
  });
  if (!found) LocaleDataClear(Data);
  return found;
}

TLocaleStringData TLocaleAxisSingle::LocaleDataGet(const std::u16string& TextPoint) {
  TLocaleStringData data;
  (void)LocaleDataGetTry(TextPoint, data);
  return data;
}

bool TLocaleAxisSingle::LocaleDataGetTry(std::uint32_t ID, TLocaleStringData& Data) {
  LocaleDataClear(Data);
  TMemoryNodeLink node = MemoryNodeSearch(ID);
  if (node == nullptr) return false;
  const bool copied = ErrorsCatch([&] {
    Data = node->Data;
    return true;
  });
  if (!copied) LocaleDataClear(Data);
  return copied;
}

TLocaleStringData TLocaleAxisSingle::LocaleDataGet(std::uint32_t ID) {
  TLocaleStringData data;
  (void)LocaleDataGetTry(ID, data);
  return data;
}

bool TLocaleAxisSingle::LocaleDataGetAuto(std::uint32_t ID, const std::u16string& TextPoint, TLocaleStringData& Data) {
  return ID != 0 ? LocaleDataGetTry(ID, Data) : LocaleDataGetTry(TextPoint, Data);
}

bool TLocaleAxisSingle::LocaleStringGetTry(const std::u16string& TextPoint, std::u16string& Text) {
  const bool found = ErrorsCatch([&] {
    const std::u16string key = TextPointNormalize(TextPoint);
    Text.clear();
    TMemoryNodeLink node = MemoryNodeSearch(key);
    if (node == nullptr) return false;
    Text = node->Data.Text;
    return true;
  });
  if (!found) Text.clear();
  return found;
}

std::u16string TLocaleAxisSingle::LocaleStringGet(const std::u16string& TextPoint) {
  std::u16string text;
  (void)LocaleStringGetTry(TextPoint, text);
  return text;
}

bool TLocaleAxisSingle::LocaleStringGetTry(std::uint32_t ID, std::u16string& Text) {
  Text.clear();
  TMemoryNodeLink node = MemoryNodeSearch(ID);
  if (node == nullptr) return false;
  const bool copied = ErrorsCatch([&] {
    Text = node->Data.Text;
    return true;
  });
  if (!copied) Text.clear();
  return copied;
}

std::u16string TLocaleAxisSingle::LocaleStringGet(std::uint32_t ID) {
  std::u16string text;
  (void)LocaleStringGetTry(ID, text);
  return text;
}

bool TLocaleAxisSingle::LoadedFromStream() const { return LocalVariables.LoadedFromStream; }

const std::u16string& TLocaleAxisSingle::LoadedFromResourceName() const {
  return LocalVariables.LoadedFromResourceName;
}
