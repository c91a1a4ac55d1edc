#pragma once
// A signed-in viewer's playback against the stand-in on the virtual clock: the context, the
// feature of the movie M500, its playback record and protected item, and the view model that
// plays it; plus the requests the stand-in saw, by kind.

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Context/ApplicationPlaybackContext.hpp"
#include "Classes/DataModels/FeatureDataModel.hpp"
#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Classes/QXResponses/QXVideoPlaybackResponses.hpp"
#include "Classes/Video/FPSViewModel.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/AlertCenter.hpp"
#include "Platform/UIKit/AlertView.hpp"
#include "Tests/Classes/Session/SessionTestEnvironment.hpp"

namespace nqv::playback_testing {

using session_testing::settle;

class PlaybackTest : public session_testing::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        platform::ui::AlertCenter::shared().resetForTesting();
        context = ApplicationContext::make();
        session = signedInSession();
        context->setSession(session);
        playbackContext = std::make_shared<ApplicationPlaybackContext>(context);
        auto loaded = settle(context->loadFeature(ItemIdentifier::itemIdentifierWithDataType("movie", "M500")));
        ASSERT_TRUE(loaded.value);
        feature = loaded.value;
        server->clearRequests();
    }
    void TearDown() override {
        viewModel.reset();
        // Requests a test leaves behind (the session's device check) end before the stand-in goes.
        platform::RunLoop::main().runUntil([] { return NQVNetworking::requestsInFlight() == 0; }, 10);
        platform::RunLoop::main().runUntilIdle();
        platform::ui::AlertCenter::shared().resetForTesting();
        SessionTest::TearDown();
    }

    // The context's record for the feature (full programme).
    NQVFPSVideoDataModelPtr loadRecord() {
        auto record = settle(context->loadFPSVideo(feature, false));
        EXPECT_TRUE(record.value) << (record.error ? record.error->localizedDescription() : "");
        return record.value;
    }
    // A record of the stand-in's stream of that name, made from a play-start reply.
    NQVFPSVideoDataModelPtr recordForStream(const std::string& programme, double startTime = 0) {
        auto reply = std::make_shared<QXVideoPlaybackInfoResponse>();
        reply->TKey = "VK-" + programme;
        reply->videoUrl = platform::URL::fromString(server->urlFor("/media/" + programme + "/master.m3u8"));
        reply->time = Number::real(startTime);
        return NQVFPSVideoDataModel::initWithQXVideoPlaybackInfoResponse(reply, session, feature);
    }
    // The view model as the player screen sets it up, its item made from the record.
    FPSViewModelPtr makeViewModel(const NQVFPSVideoDataModelPtr& record, bool preview = false) {
        auto model = FPSViewModel::make();
        model->setIsPreview(preview);
        model->setAssetViewModel(std::make_shared<VideoAssetViewModel>(feature));
        if (!preview) {
            model->setSession(session);
            model->setContext(playbackContext);
        }
        auto item = NQVFPSPlayerItem::initWithDataModel(record);
        EXPECT_TRUE(item);
        if (item) item->setContext(playbackContext);
        model->setDataModel(record);
        model->setItem(item);
        return model;
    }
    // The form fields of the requests to a path ending so.
    static std::vector<std::map<std::string, std::string>> formsTo(const std::string& pathEnd) {
        std::vector<std::map<std::string, std::string>> forms;
        for (const auto& request : requestsTo(pathEnd)) {
            std::map<std::string, std::string> fields;
            std::stringstream pairs(request.body);
            std::string pair;
            while (std::getline(pairs, pair, '&')) {
                auto equals = pair.find('=');
                fields[platform::URL::decodeComponent(pair.substr(0, equals))] =
                    equals == std::string::npos ? "" : platform::URL::decodeComponent(pair.substr(equals + 1));
            }
            forms.push_back(std::move(fields));
        }
        return forms;
    }
    // The positions of the resume points saved, in order.
    static std::vector<double> savedPositions() {
        std::vector<double> positions;
        for (const auto& request : requestsTo("/marker/save")) {
            auto body = nlohmann::json::parse(request.body, nullptr, false);
            positions.push_back(body.is_object() ? body.value("position", -1.0) : -1.0);
        }
        return positions;
    }
    static void waitForRequests(const std::string& pathEnd, std::size_t count) {
        platform::RunLoop::main().runUntil([&] { return requestsTo(pathEnd).size() >= count; }, 20);
        platform::RunLoop::main().runUntilIdle();
    }
    static std::string visibleAlertTitle() {
        auto alert = platform::ui::AlertCenter::shared().visibleAlert();
        return alert ? alert->title() : "";
    }
    static std::string visibleAlertMessage() {
        auto alert = platform::ui::AlertCenter::shared().visibleAlert();
        return alert ? alert->message() : "";
    }

    platform::VirtualTimeScope time;
    std::shared_ptr<ApplicationContext> context;
    std::shared_ptr<PlaybackContext> playbackContext;
    QXSessionPtr session;
    std::shared_ptr<const FeatureDataModel> feature;
    FPSViewModelPtr viewModel;
};

}  // namespace nqv::playback_testing
