// JsonHelp: records to JSON and back through nlohmann::json (reached as myHelp::GetJsonStr).
// A record takes part by having to_json/from_json (NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE ...).
//
//   std::string text = myHelp::GetJsonStr(record);         // null members left out
//   myHelp::SetJsonStrToObj(text, &record);                 // nulls keep what the record has
//
// Text that is not JSON, or JSON that does not fit the record, is logged as an error and the
// record is left as it was.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

class JsonHelp {
public:
    // Records declared for nlohmann::ordered_json keep their member order; plain ones use json.
    template <typename T>
    using JsonFor = std::conditional_t<std::is_constructible_v<nlohmann::ordered_json, const T&>,
                                       nlohmann::ordered_json, nlohmann::json>;

    template <typename T>
    static std::string GetJsonStr(const T& obj) {
        JsonFor<T> json = obj;
        DropNulls(json);
        return json.dump();
    }

    // Populates `obj` from `text`; members the text leaves out or sets to null keep their value.
    template <typename T>
    static bool GetJsonStr(std::string_view text, T& obj) {
        try {
            JsonFor<T> current = obj;
            MergeSkippingNulls(current, JsonFor<T>::parse(text));
            T filled = current.template get<T>();
            obj = std::move(filled);
            return true;
        } catch (const std::exception& error) {
            engine::Log::Error("GetJsonStr: cannot populate from \"", text, "\": ", error.what());
            return false;
        }
    }

    template <typename T>
    static void SetJsonStrToObj(std::string_view text, T* obj) {
        if (!obj || text.empty()) return;
        GetJsonStr(text, *obj);
    }

    template <typename Json>
    static void DropNulls(Json& json) {
        if (json.is_object()) {
            for (auto it = json.begin(); it != json.end();) {
                if (it->is_null()) {
                    it = json.erase(it);
                } else {
                    DropNulls(*it);
                    ++it;
                }
            }
        } else if (json.is_array()) {
            for (auto& item : json) DropNulls(item);
        }
    }

    // Copies every non-null member of `from` into `into`, objects member by member.
    template <typename Json>
    static void MergeSkippingNulls(Json& into, const Json& from) {
        if (!from.is_object() || !into.is_object()) {
            if (!from.is_null()) into = from;
            return;
        }
        for (auto it = from.begin(); it != from.end(); ++it) {
            if (it->is_null()) continue;
            auto existing = into.find(it.key());
            if (existing != into.end() && existing->is_object() && it->is_object())
                MergeSkippingNulls(*existing, *it);
            else
                into[it.key()] = *it;
        }
    }
};
