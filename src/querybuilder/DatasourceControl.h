#pragma once

#include <string>
#include <vector>

namespace velmar {

class TacBaseSQLContext;
class TacMetadataField;
class TacMetadataFieldsList;

// The window of a datasource on the diagram, as its datasource sees it.
class IacDatasourceControl {
public:
    virtual ~IacDatasourceControl() = default;
    virtual void SetCaption(const std::u16string& caption) = 0;
    // The rows of the fields list; a null checked field stands for the "*" row.
    virtual void SetFields(TacBaseSQLContext& context, const TacMetadataFieldsList& fields) = 0;
    virtual void SetCheckedFields(const std::vector<TacMetadataField*>& fields) = 0;
    // Fits the height to the rows.
    virtual void AdjustHeight() = 0;
    // The window's icon, by the name the add-object options' small images give it.
    virtual void SetImage(const std::string& image) = 0;
    // Geometry; the window may take another value than the one given.
    virtual int GetLeft() const = 0;
    virtual int GetTop() const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual void SetLeft(int value) = 0;
    virtual void SetTop(int value) = 0;
    virtual void SetWidth(int value) = 0;
    virtual void SetHeight(int value) = 0;
};

} // namespace velmar
