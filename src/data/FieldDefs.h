#pragma once

#include "data/FieldType.h"

#include <memory>
#include <string>
#include <vector>

namespace velmar {

class TDataSet;

// What a row source reports about one column. Size is the maximum length in characters of a string
// field, the byte length of a bytes field and the number of decimals (scale) of a BCD field; 0 where
// the type has no size. Precision is the total number of digits of a BCD field.
class TFieldDef {
public:
    TFieldDef(std::string name, TFieldType dataType, int size = 0, bool required = false);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    TFieldType DataType() const { return dataType_; }
    void SetDataType(TFieldType dataType) { dataType_ = dataType; }
    int Size() const { return size_; }
    void SetSize(int size) { size_ = size; }
    int Precision() const { return precision_; }
    void SetPrecision(int precision) { precision_ = precision; }
    bool Required() const { return required_; }
    void SetRequired(bool required) { required_ = required; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // Position in the owning list, -1 while it is in none.
    int Index() const { return index_; }

private:
    friend class TFieldDefs;
    std::string name_;
    TFieldType dataType_;
    int size_;
    int precision_ = 0;
    bool required_;
    bool readOnly_ = false;
    int index_ = -1;
};

// The column definitions of a dataset, in column order. Names are unique, compared without regard to case.
class TFieldDefs {
public:
    explicit TFieldDefs(TDataSet* dataSet = nullptr) : dataSet_(dataSet) {}
    TFieldDefs(const TFieldDefs&) = delete;
    TFieldDefs& operator=(const TFieldDefs&) = delete;

    // Appends a definition. EDatabaseError "Duplicate field name '%s'" when the name is taken.
    TFieldDef& Add(const std::string& name, TFieldType dataType, int size = 0, bool required = false);
    int Count() const { return static_cast<int>(items_.size()); }
    // EListError "List index out of bounds (%d)" outside 0..Count()-1.
    TFieldDef& Items(int index) const;
    TFieldDef& operator[](int index) const { return Items(index); }
    int IndexOf(const std::string& name) const; // -1 when absent
    TFieldDef* FindDef(const std::string& name) const;
    // EDatabaseError "Field '%s' not found".
    TFieldDef& Find(const std::string& name) const;
    void Clear();
    // Copies every definition of another list.
    void Assign(const TFieldDefs& source);

    // Refreshes the definitions from the dataset's row source without fetching rows. On an open
    // dataset the definitions are already those of the open source and nothing changes.
    void Update();

    TDataSet* DataSet() const { return dataSet_; }

private:
    TDataSet* dataSet_;
    std::vector<std::unique_ptr<TFieldDef>> items_;
};

} // namespace velmar
