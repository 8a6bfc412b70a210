/*
 * Gives each document-window test a fresh document whose window is active and whose opening
 * template picker has already been cancelled with a real click. SetUp waits for the picker to
 * appear, cancels it, waits for it to go away and then makes the window active again. Tests then
 * share the document and window fields. They use picker() to reach any picker they open
 * themselves.
 */
#pragma once

#include "DocumentControllerTest.h"
#include "app/Document.h"
#include "app/window/DocumentCommands.h"
#include "app/window/DocumentWindow.h"
#include "templates/picker/TemplateViewController.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

// A new document in its active window, the template picker it opens with dismissed as the user does.
class DocumentWindowFixture : public DocumentControllerTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first, because newDocument() depends on the controller it prepares.
        DocumentControllerTest::SetUp();
        document = newDocument();
        ASSERT_NE(document, nullptr);
        window = document->documentWindow();
        ASSERT_NE(window, nullptr);
        window->activateWindow();
        QApplication::setActiveWindow(window);
        // The picker opens asynchronously after the window shows, so the click has to wait until
        // it exists; the wait gives up after 30 seconds and fails SetUp.
        ASSERT_TRUE(QTest::qWaitFor([&] { return picker() != nullptr; }, 30'000));
        QTest::mouseClick(picker()->cancelButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return picker() == nullptr; }, 30'000));
        // Activating again after the sheet closes keeps later key clicks and action triggers aimed
        // at this window.
        QApplication::setActiveWindow(window);
    }

    // The template picker the window shows, if any.
    pelorama::templates::TemplateViewController* picker() const
    {
        // A null sheet means no picker is showing; the cast also gives null when the sheet's
        // content is some other controller.
        pelorama::templates::SheetWindow* sheet = window->commands()->templatePickerSheet();
        return sheet ? qobject_cast<pelorama::templates::TemplateViewController*>(
                           sheet->contentViewController())
                     : nullptr;
    }

    pelorama::app::Document* document = nullptr;
    pelorama::app::DocumentWindow* window = nullptr;
};
