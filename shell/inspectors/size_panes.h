#pragma once
// A pane of typed sizes of one kind of top-level object: each field edits
// one float of the selected objects of that kind on the current floor and
// one document default, which it shows while the pane shows the tool. An
// accepted size goes to every selected object whose value differs; those
// are rebuilt and re-rendered (the 3D view never keeps an old size), the
// default takes the size, and undo is recorded under the field's name when
// an object changed or, unless the pane says otherwise, the default did.

#include "shell/inspectors/pane_base.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

struct DocState;
struct Objex;

struct SizeRow {
    const char* name;   // the field's object name
    const char* label;  // its label, translated
    float Objex::*member;
    float DocState::*documentDefault;
    const char* undoName;
};

class ObjectSizePane : public PaneBase {
public:
    void updatePropertiesForObject(Objex* object, bool initialize) override;
    // The field of a row, in the order given.
    QLineEdit* sizeText(size_t row) const { return rows_[row].edit; }

protected:
    ObjectSizePane(const char* interfaceName, int16_t type, FieldRange range, std::initializer_list<SizeRow> rows,
                   bool undoOnNewDefault = true);
    void acceptValue(Field& f, float value) override;
    // Whether a selected object takes the sizes at all.
    virtual bool takesSizes(const Objex*) const { return true; }
    // Whether the size can be given to every object that would take it;
    // a refused size changes nothing and the field shows the default.
    virtual bool sizeFits(const SizeRow&, float) const { return true; }
    // The selected objects that take the sizes.
    std::vector<Objex*> sizedObjects() const;
    int16_t type() const { return type_; }
    class QFormLayout* form() const { return form_; }

private:
    struct Row {
        SizeRow size;
        QLineEdit* edit;
    };
    int16_t type_;
    bool undoOnNewDefault_;
    std::vector<Row> rows_;
    QFormLayout* form_;
};
