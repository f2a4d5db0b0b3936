#pragma once

#include <QTreeWidget>

#include <functional>
#include <string>

namespace velmar::test {

// A tree widget as lines: two blanks of indent per level, "-" before a collapsed node that has children.
inline std::string TreeDump(const QTreeWidget& tree) {
    std::string text;
    const std::function<void(const QTreeWidgetItem&, int)> add = [&](const QTreeWidgetItem& node, int depth) {
        text += std::string(static_cast<std::size_t>(2 * depth), ' ') +
                (node.childCount() > 0 && !node.isExpanded() ? "-" : "") + node.text(0).toStdString() + "\n";
        for (int i = 0; i < node.childCount(); ++i) add(*node.child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i) add(*tree.topLevelItem(i), 0);
    return text;
}

} // namespace velmar::test
