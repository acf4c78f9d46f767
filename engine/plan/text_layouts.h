#pragma once
// The plan view's laid-out texts, kept by text and font: the plan's labels
// repeat the same few texts over and over, and laying one out (shaping its
// glyphs) costs far more than drawing it. Owned by the view (base_2d_view.h).

#include <QFont>
#include <QHash>
#include <QSizeF>
#include <QString>
#include <QTextLayout>

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

struct TextLayouts {
    struct Entry {
        QFont font;
        QSizeF size;
        std::unique_ptr<QTextLayout> layout;
    };
    static constexpr size_t kMostKept = 512;
    struct Hash {
        size_t operator()(const QString& text) const { return qHash(text); }
    };
    std::unordered_map<QString, std::vector<Entry>, Hash> byText;
    size_t count = 0;
    QTextLayout* current = nullptr;
};
