#pragma once

#include "SilentDialogs.h"
#include "app/Document.h"
#include "app/window/DocumentCommands.h"
#include "app/window/DocumentWindow.h"
#include "appkit/widgets/DocumentController.h"
#include "model/rendering/RenderResources.h"
#include "templates/picker/SheetWindow.h"
#include "templates/picker/TemplateViewController.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// A document controller for the application's documents, with silent dialogs and the picker's first
// category; after each test every document it made is closed without asking.
class DocumentControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QSettings().remove(pelorama::templates::TemplateViewController::categorySettingKey);
        controller.addDocumentType(pelorama::app::Document::documentType(resources));
        controller.setDialogs(dialogs);
    }

    void TearDown() override
    {
        for (appkit::Document* document : controller.documents())
            document->closeWithoutAsking();
        QCoreApplication::processEvents();
    }

    // A new untitled document; nullptr, with a failure, when none is made.
    pelorama::app::Document* newDocument()
    {
        auto made = controller.makeUntitledDocument(pelorama::app::Document::typeName());
        EXPECT_TRUE(made.hasValue());
        return made ? static_cast<pelorama::app::Document*>(*made) : nullptr;
    }

    // A new untitled document in its active window, the template picker it opened with dismissed; nullptr,
    // with a failure, when there is none.
    pelorama::app::Document* newDocumentWithoutPicker()
    {
        pelorama::app::Document* document = newDocument();
        if (!document)
            return nullptr;
        pelorama::app::DocumentWindow* window = document->documentWindow();
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        const auto picker = [window] {
            auto* sheet = window->commands()->templatePickerSheet();
            return sheet ? qobject_cast<pelorama::templates::TemplateViewController*>(
                               sheet->contentViewController())
                         : nullptr;
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return picker() != nullptr; }, 30'000));
        if (!picker())
            return nullptr;
        QTest::mouseClick(picker()->cancelButton(), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return picker() == nullptr; }, 30'000));
        return document;
    }

    pelorama::model::RenderResources resources;
    std::shared_ptr<SilentDialogs> dialogs = std::make_shared<SilentDialogs>();
    appkit::DocumentController controller;
};
