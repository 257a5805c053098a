#pragma once

#include "app/model/BlockKey.h"
#include "app/model/BlockModel.h"
#include "app/model/TableLayouts.h"

#include <gtest/gtest.h>

namespace ostrel::testing {

// The model's tables after the table part of a new-project reset: layouts,
// catalogue, START's attribute rows with its baud rate, nothing modified.
class ModelFixture : public ::testing::Test {
protected:
    ModelFixture() : model(tables, state) { resetModel(); }

    void resetModel()
    {
        resetTableLayouts(tables);
        model.LoadAttrValues(0);
        model.setAttrValue(0, QStringLiteral("UART Baud Rate"), QStringLiteral("57600"));
        state.isModified = false;
    }

    // Appends a block of `kind` numbered `n` as the drop handler does.
    void addBlock(int n, const QString& kind)
    {
        model.addComponentRow(componentKey(n), componentKey(n), kind);
        model.LoadAttrValues(static_cast<qint16>(n));
    }

    QString value(int n, const char* attribute) const
    {
        return model.getAttrValue(static_cast<qint16>(n), QString::fromLatin1(attribute));
    }

    ModelTables tables;
    EditorState state;
    BlockModel model;
};

} // namespace ostrel::testing
