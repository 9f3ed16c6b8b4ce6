/*
 * Collects per-route search indexes for the meters of a route conversion, one collector per index
 * kind. Step is called once per meter, in file order, with the meter's route ordinal; when that
 * ordinal changes, the previous route's collectors are either written as index records or cleared,
 * so each collector only ever holds one route's keys. Route ordinal 0 ends a run: it writes the
 * last route, drops the collectors' contents and the tokens, and deactivates the builder so the
 * next positive ordinal reads the tokens again.
 */
#include "exchange/route_index.h"

#include "advanced/advanced.h"
#include "core/text.h"
#include "zav/zav.h"

namespace zav {

namespace {

// The tokens of one kind as upper-cased words, for lookups without regard to case.
IndexTokens TokenSet(const clsAdvanced& advanced, const char* tokenType) {
    IndexTokens tokens;
    std::string token;
    // Token numbers start at 1 and go on until GetToken returns a negative result; empty tokens
    // are skipped.
    for (std::int16_t i = 1; advanced.GetToken(tokenType, i, token) >= 0; ++i)
        if (!token.empty()) tokens.Add(UCase(token));
    return tokens;
}

// An empty text also counts as blank, since it has no non-blank character.
bool Blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

void RouteIndexBuilder::Activate(const clsAdvanced& advanced) {
    if (active_) return;
    active_ = true;
    ownerTokens_ = TokenSet(advanced, "Owner");
    addressTokens_ = TokenSet(advanced, "Address");
}

std::int32_t RouteIndexBuilder::Step(clsZAV* database, bool createIndexes, const clsAdvanced& advanced,
                                     std::int16_t routeOrdinal, std::int16_t position, std::string_view tag,
                                     std::string_view serial, std::string_view billingName, std::string_view address,
                                     std::string_view account) {
    if (routeOrdinal > 0) Activate(advanced);
    std::int32_t leftOut = 0;
    // Writes only when the previous meter belonged to a real route that differs from this one. For
    // example, the meters of route 1, then route 2, then the end marker: the first meter writes
    // nothing, the first meter of route 2 writes route 1's collectors, and the marker writes route
    // 2's.
    if (previousRoute_ >= 1 && previousRoute_ != routeOrdinal && active_) {
        for (int kind = 0; kind < kIndexKindCount; ++kind) {
            clsIndex& index = collectors_[kind];
            if (createIndexes && database != nullptr) {
                index.RouteIndex = previousRoute_;
                index.IndexType = static_cast<std::int16_t>(kind);
                // Each collector's count of keys it left out is added to the total.
                leftOut += index.WriteRecord(*database);
            } else {
                index.Clear();  // collected but never written
            }
        }
    }
    previousRoute_ = routeOrdinal;
    if (routeOrdinal == 0) {
        active_ = false;
        for (auto& index : collectors_) index.Clear();
        ownerTokens_.Clear();
        addressTokens_.Clear();
        return leftOut;
    }
    // A blank text has no words: the collectors are asked only for texts with something in them.
    if (!Blank(billingName)) collectors_[kIndexOwner].InsertWords(billingName, ownerTokens_, position);
    if (!Blank(address)) collectors_[kIndexAddress].InsertWords(address, addressTokens_, position);
    // A tag of "0" is not indexed.
    if (!Blank(tag) && tag != "0") collectors_[kIndexTag].InsertUpper(Trim(tag), position);
    if (!Blank(serial)) collectors_[kIndexSerial].InsertUpper(Trim(serial), position);
    if (!Blank(account)) collectors_[kIndexAccount].InsertUpper(Trim(account), position);
    return leftOut;
}

}  // namespace zav
