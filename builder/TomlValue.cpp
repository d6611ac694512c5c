/*
 * A table keeps its members in items_ in the order they were added, while index_ maps each key to
 * its position there, so find is a hash lookup and items() still gives the written order; an array
 * uses items_ alone.
 */
#include "builder/TomlValue.h"

TomlValue::TomlValue(Kind kind, Origin origin, int line, int column)
    : kind_(kind), origin_(origin), line_(line), column_(column), lastLine_(line)
{
}

void TomlValue::setPlace(int line, int column)
{
    line_ = lastLine_ = line;
    column_ = column;
}

const TomlValue* TomlValue::find(const std::string& key) const
{
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &items_[it->second];
}

TomlValue* TomlValue::find(const std::string& key)
{
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &items_[it->second];
}

TomlValue& TomlValue::add(std::string key, int keyLine, TomlValue value)
{
    value.key_ = key;
    value.keyLine_ = keyLine;
    // items_.size() taken before the push_back is the new member's position in items_.
    index_.emplace(std::move(key), items_.size());
    items_.push_back(std::move(value));
    return items_.back();
}

TomlValue& TomlValue::append(TomlValue value)
{
    items_.push_back(std::move(value));
    return items_.back();
}
