#pragma once
// A browser page's storage for the browser store's tests: localStorage as a map, and the
// page's database as a map that takes one transaction at a time and ends it when the test
// says how (done, full, gone, refused).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/BrowserStore.h"

namespace spinville::testing {

class MapTextStorage final : public TextStorage {
  public:
    std::vector<std::string> keys() override {
        std::vector<std::string> list;
        for (const auto& item : items) list.push_back(item.first);
        return list;
    }
    std::optional<std::string> get(const std::string& key) override {
        auto it = items.find(key);
        return it == items.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool set(const std::string& key, const std::string& value) override {
        items[key] = value;
        return true;
    }
    void remove(const std::string& key) override { items.erase(key); }

    std::map<std::string, std::string> items;
};

class FakeSaveDatabase final : public SaveDatabase {
  public:
    struct Transaction {
        bool whole = false;
        std::vector<Change> changes;
        bool pause = false;
    };

    void send(bool whole, const std::vector<Change>& changes, bool pause) override {
        pending.push_back({whole, changes, pause});
        ++sent;
    }

    // Ends the oldest transaction on its way: applied when done, dropped otherwise.
    void end(BrowserStore& store, Outcome outcome = Outcome::Done) {
        Transaction t = pending.front();
        pending.erase(pending.begin());
        if (outcome == Outcome::Done) {
            if (t.whole) records.clear();
            for (const Change& c : t.changes) {
                if (c.text)
                    records[c.key] = *c.text;
                else
                    records.erase(c.key);
            }
        }
        store.transactionEnded(outcome);
    }
    // Ends every transaction on its way, those that the ending ones start too.
    void settle(BrowserStore& store) {
        while (!pending.empty()) end(store);
    }

    OpenedSave opened() const {
        OpenedSave o;
        o.records = {records.begin(), records.end()};
        return o;
    }

    std::map<std::string, std::string> records;
    std::vector<Transaction> pending;
    int sent = 0;
};

}  // namespace spinville::testing
