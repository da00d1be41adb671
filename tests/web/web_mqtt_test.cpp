// tribolog-web --dir over a central folder publishes the tests that reach its log to a real Mosquitto broker on
// loopback, and its last will says offline when it dies without a word.
#include <gtest/gtest.h>
#include <signal.h>

#include <nlohmann/json.hpp>

#include "mqtt_subscriber.h"
#include "support/mosquitto_broker.h"
#include "web/web_fixture.h"

namespace tribolog::web {
namespace {

TEST(WebMqtt, TestsReachingTheLogArePublishedAndTheWillSaysOffline) {
    test::MosquittoBroker broker;
    ASSERT_TRUE(broker.Running()) << "mosquitto is needed for the MQTT tests";
    test::MqttSubscriber mes(broker.Port(), "tribolog/#");
    ASSERT_TRUE(mes.WaitSubscribed());
    test::WebStation fx;
    fx.Add("Doe", "Jane", "ESD-1");
    fx.SaveNames();
    fx.dir.Write("SITE.INI", "[mqtt]\nurl=" + broker.Url() + "\n[database]\nplant=North\nstation=CENTRAL\n");
    fx.Log("Doe, Jane", "ESD-1", "01-03-2027", "09:00:00", "Wok, Lok, Rok, 01.25, 12.50, 10.00");  // before

    test::StartedWeb web({"--dir", fx.dir.Path(), "--port", "0"}, "", fx.dir);
    ASSERT_GT(web.ServingPort(), 0);
    ASSERT_EQ(mes.WaitFor("/status", 1).at(0).payload, "online");
    fx.Log("Doe, Jane", "ESD-1", "01-04-2027", "07:00:00", "Wok, Lok, Rok, 01.25, 12.50, 10.00");
    fx.Log("Doe, Jane", "ESD-1", "01-04-2027", "07:05:00", "Wok, Llo, Rok, 01.25, 00.50, 10.00");
    const auto tests = mes.WaitFor("tribolog/North/CENTRAL/tests", 2);
    ASSERT_EQ(tests.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(tests[0].payload)["time"].get<std::string>().substr(0, 19), "2027-01-04T07:00:00");
    EXPECT_EQ(nlohmann::json::parse(tests[1].payload)["passed"], false);

    web.Wait(SIGKILL);
    const auto status = mes.WaitFor("/status", 2);
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(status[1].payload, "offline");
    EXPECT_EQ(mes.Messages("/tests").size(), 2u);
}

}  // namespace
}  // namespace tribolog::web
