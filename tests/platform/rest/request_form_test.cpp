// What of a request reaches the wire, byte for byte.
#include <gtest/gtest.h>

#include "http_service.h"
#include "rest_fixture.h"
#include "scripted_peer.h"

using namespace std::string_literals;
using Nimbola::RestReq;
using Nimbola::SendRestReq;

class RequestForm : public RestTest {
 protected:
  RequestForm() { configureBaseUrl(service_.url()); }

  // Sends the request and gives back what the service saw.
  httplib::Request sent(const RestReq& request) {
    Json::Value answer;
    EXPECT_TRUE(SendRestReq(request, answer));
    return service_.request();
  }
  // The head of the request as it is on the wire, with HOST for the service's address.
  std::string sentHead(const RestReq& request) {
    std::string head;
    ScriptedPeer peer([&](PeerConnection& connection) {
      head = connection.readHeaders();
      connection.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
    });
    configureBaseUrl(peer.url());
    Json::Value answer;
    EXPECT_TRUE(SendRestReq(request, answer));
    const std::string host = peer.url().substr(7);
    const auto at = head.find(host);
    if (at != std::string::npos) head.replace(at, host.size(), "HOST");
    return head;
  }
  std::string targetFor(const std::string& path, const Json::Value& params) {
    RestReq request = get(path);
    request.params = params;
    return sent(request).target;
  }
  // The reason in the trace of a request that must not be sent.
  std::string refusal(const RestReq& request) {
    Json::Value answer = "old";
    EXPECT_FALSE(SendRestReq(request, answer));
    EXPECT_TRUE(answer.isNull());
    EXPECT_TRUE(service_.requests().empty());
    return failureTrace();
  }

  HttpService service_{always("{}")};
};

TEST_F(RequestForm, FreshRequestHasTheDefaults) {
  const RestReq request = NS_UTIL::MakeRestReq();
  EXPECT_EQ(request.target, "nbi");
  EXPECT_EQ(request.url, "");
  EXPECT_TRUE(request.body.isNull());
  EXPECT_TRUE(request.params.isNull());
  EXPECT_TRUE(request.extra.isNull());
  EXPECT_EQ(request.option, 0u);
  EXPECT_EQ(request.method, 1u);
  EXPECT_EQ(request.mode, 0);
}

TEST_F(RequestForm, FreshRequestHasTheConfiguredTarget) {
  Json::Value rest;
  rest["target"] = "other";
  configure(rest);
  EXPECT_EQ(NS_UTIL::MakeRestReq().target, "other");
}

TEST_F(RequestForm, GetIsSentByteForByte) {
  RestReq request = get("/rest/x");
  request.target = "domain-7";
  request.mode = 4;
  request.option = 18446744073709551615u;
  request.body["ignored"] = true;
  EXPECT_EQ(sentHead(request),
            "GET /rest/x HTTP/1.1\r\n"
            "Host: HOST\r\n"
            "X-Orma-Target: domain-7\r\n"
            "X-Orma-Mode: 4\r\n"
            "X-Orma-Option: 18446744073709551615\r\n"
            "Accept: application/json\r\n"
            "Accept-Encoding: identity\r\n"
            "\r\n");
}

TEST_F(RequestForm, PostIsSentByteForByte) {
  RestReq request = post("/rest/q", json(R"({"limit": 200})"));
  request.target.clear();
  request.extra = json("[1, 2]");
  EXPECT_EQ(sentHead(request),
            "POST /rest/q HTTP/1.1\r\n"
            "Host: HOST\r\n"
            "X-Orma-Target:\r\n"
            "X-Orma-Mode: 0\r\n"
            "X-Orma-Option: 0\r\n"
            "X-Orma-Extra: [1,2]\r\n"
            "Accept: application/json\r\n"
            "Accept-Encoding: identity\r\n"
            "Content-Type: application/json\r\n"
            "Content-Length: 13\r\n"
            "\r\n");
}

TEST_F(RequestForm, ExtraIsACompactJsonHeaderOfAscii) {
  RestReq request = get("/rest/x");
  request.extra = json(R"({"b": [1, true], "a": "网\r\nX-Evil: 1"})");
  EXPECT_EQ(sent(request).get_header_value("X-Orma-Extra"),
            R"({"a":"\u7f51\r\nX-Evil: 1","b":[1,true]})");
}

TEST_F(RequestForm, PostCarriesTheBodyAsCompactJson) {
  RestReq request = post("/rest/q", json(R"({"limit": 200, "a": [1, {"b": "网元 \"x\""}],
                                             "n": null, "f": 0.5, "t": true})"));
  request.params["ignored"] = 1;
  request.mode = 4;
  const auto seen = sent(request);
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.target, "/rest/q");
  EXPECT_EQ(seen.body, R"({"a":[1,{"b":"网元 \"x\""}],"f":0.5,"limit":200,"n":null,"t":true})");
  EXPECT_EQ(seen.get_header_value("Content-Type"), "application/json");
  EXPECT_EQ(seen.get_header_value("Content-Length"), std::to_string(seen.body.size()));
  EXPECT_EQ(seen.get_header_value("X-Orma-Mode"), "4");
  EXPECT_FALSE(seen.has_header("Expect"));
}

TEST_F(RequestForm, PostOfANullBodyIsTheWordNull) {
  EXPECT_EQ(sent(post("/rest/q", Json::Value())).body, "null");
}

TEST_F(RequestForm, LargeBodyArrivesWhole) {
  const std::string large(3000000, 'x');
  const auto seen = sent(post("/rest/q", large));
  EXPECT_EQ(seen.body, '"' + large + '"');
  EXPECT_FALSE(seen.has_header("Expect"));
}

TEST_F(RequestForm, AnyOtherMethodIsAGet) {
  RestReq request = get("/rest/x");
  request.method = 0;
  request.params["limit"] = 5;
  const auto seen = sent(request);
  EXPECT_EQ(seen.method, "GET");
  EXPECT_EQ(seen.target, "/rest/x?limit=5");
}

TEST_F(RequestForm, ScalarParametersGoAsTheyAre) {
  EXPECT_EQ(targetFor("/p", json(R"({"text":"a b","number":-12,"big":18446744073709551615,
                                     "real":2.5,"yes":true,"no":false,"none":null})")),
            "/p?big=18446744073709551615&no=false&none=&number=-12&real=2.5&text=a%20b&yes=true");
}

TEST_F(RequestForm, ArraysAndObjectsGoAsCompactJson) {
  EXPECT_EQ(targetFor("/p", json(R"({"c":[{"logOp":"and"}],"s":["a","网"]})")),
            "/p?c=%5B%7B%22logOp%22%3A%22and%22%7D%5D&s=%5B%22a%22%2C%22%E7%BD%91%22%5D");
}

TEST_F(RequestForm, ParametersArePercentEncodedButForUnreservedCharacters) {
  Json::Value params;
  params["a&b=c"] = "-._~ Az09+%/?#&=\r\n\"\x7f\xff\0."s;
  EXPECT_EQ(targetFor("/p", params),
            "/p?a%26b%3Dc=-._~%20Az09%2B%25%2F%3F%23%26%3D%0D%0A%22%7F%FF%00.");
}

TEST_F(RequestForm, NoParametersMeanNoQuery) {
  EXPECT_EQ(targetFor("/p", Json::Value(Json::objectValue)), "/p");
}

TEST_F(RequestForm, PathsMayBringAQueryOfTheirOwn) {
  EXPECT_EQ(targetFor("/p?mode=full", json(R"({"limit":5})")), "/p?mode=full&limit=5");
}

TEST_F(RequestForm, PathIsSentAsItIsButForWhatCannotStandInOne) {
  EXPECT_EQ(targetFor("/a/../b%2Fc/d e;x=1,2/网#top<>\"{}|\\^`", Json::Value()),
            "/a/../b%2Fc/d%20e;x=1,2/%E7%BD%91%23top%3C%3E%22%7B%7D%7C%5C%5E%60");
}

TEST_F(RequestForm, SlashesAtTheEndOfTheBaseUrlDoNotDouble) {
  configureBaseUrl(service_.url() + "/base//");
  EXPECT_EQ(targetFor("/p", Json::Value()), "/base/p");
}

TEST_F(RequestForm, CredentialsOfTheBaseUrlAreSentAndNotTraced) {
  configureBaseUrl("http://agent:se%40cret@127.0.0.1:" + std::to_string(service_.port()));
  const auto seen = sent(get("/p"));
  EXPECT_EQ(seen.get_header_value("Authorization"), "Basic YWdlbnQ6c2VAY3JldA==");
  RestReq bad = get("/p");
  bad.params = 5;
  Json::Value answer;
  EXPECT_FALSE(SendRestReq(bad, answer));
  EXPECT_EQ(failureTrace().find("se%40cret"), std::string::npos);
  EXPECT_NE(failureTrace().find("GET http://***@127.0.0.1"), std::string::npos);
}

TEST_F(RequestForm, PathMustBeginWithASlash) {
  for (const char* path : {"", "rest/x", "@evil.example/", ":1/"}) {
    configureBaseUrl(service_.url());
    EXPECT_NE(refusal(get(path)).find("the path of a request must begin with \"/\""),
              std::string::npos);
  }
}

TEST_F(RequestForm, ControlCharactersInThePathAreRefused) {
  for (const char c : {'\r', '\n', '\t', '\x01', '\x7f', '\0'}) {
    configureBaseUrl(service_.url());
    const auto told = refusal(get(std::string("/a") + c + "b"));
    EXPECT_NE(told.find("the path holds control characters"), std::string::npos) << told;
    EXPECT_EQ(told.find(c), std::string::npos);
  }
}

TEST_F(RequestForm, TargetCannotSplitHeaders) {
  for (const char* target : {"a\r\nX-Evil: 1", "a\nb", "a\rb", "a\x01", "\x7f"}) {
    configureBaseUrl(service_.url());
    RestReq request = get("/p");
    request.target = target;
    EXPECT_NE(refusal(request).find("X-Orma-Target holds control characters"), std::string::npos);
  }
}

TEST_F(RequestForm, ParametersThatAreNoObjectAreRefused) {
  RestReq request = get("/p");
  request.params.append(1);
  EXPECT_NE(refusal(request).find("the query parameters are no JSON object"), std::string::npos);
}

TEST_F(RequestForm, ResponseMayBeAPartOfTheRequest) {
  RestReq request = post("/p", json(R"({"a":1})"));
  EXPECT_TRUE(SendRestReq(request, request.body));
  EXPECT_EQ(service_.request().body, R"({"a":1})");
  EXPECT_EQ(request.body, Json::Value(Json::objectValue));
}
