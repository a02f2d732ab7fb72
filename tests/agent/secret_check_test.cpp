#include "secret_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "temp_directory.h"

namespace ormaagent {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class SecretCheck : public testing::Test {
 protected:
  // What is found in a configuration file of that text and mode.
  std::vector<std::string> problemsOf(const std::string& text, mode_t mode = 0644) {
    const std::string file = write("agent.json", text, mode);
    std::vector<orma::ConfigProblem> problems;
    const auto configuration = orma::Configuration::load(file, problems);
    for (const auto& problem : problems) ADD_FAILURE() << problem.where << ": " << problem.what;
    std::vector<std::string> found;
    for (const auto& problem : secretProblems(*configuration, file)) {
      found.push_back(problem.where.substr(file.size() + 2) + " " + problem.what);
    }
    return found;
  }

  std::string write(const std::string& name, const std::string& text, mode_t mode) {
    const std::string file = directory_.write(name, text).string();
    EXPECT_EQ(::chmod(file.c_str(), mode), 0);
    return file;
  }

  emf::doubles::TempDirectory directory_;
};

constexpr char kOpen[] =
    "is open to every user (mode 0644) and holds a secret; take the access away: chmod o-rwx";

TEST_F(SecretCheck, WithoutASecretTheFileMayBeOpen) {
  EXPECT_THAT(problemsOf(R"({"rest": {"baseUrl": "http://127.0.0.1:80/a"},
                             "database": {"connection": "postgresql:host=db user=agent"}})"),
              IsEmpty());
  EXPECT_THAT(problemsOf(R"({"database": {"connection": "sqlite:password=1.db"}})"), IsEmpty());
}

TEST_F(SecretCheck, EverySecretFileThatIsOpenIsFound) {
  const std::string secret = write("secret", "s", 0644);
  const std::string text = R"({"rest": {"token": {"file": "secret"}, "tls": {"keyFile": "secret"}},
                               "database": {"passwordFile": "secret"}})";
  EXPECT_THAT(problemsOf(text),
              ElementsAre("rest.token.file " + secret + " " + kOpen,
                          "rest.tls.keyFile " + secret + " " + kOpen,
                          "database.passwordFile " + secret +
                              " is open to every user (mode 0644) and holds a secret; take the "
                              "access away: chmod go-rwx"));
  write("secret", "s", 0600);
  EXPECT_THAT(problemsOf(text), IsEmpty());
}

TEST_F(SecretCheck, APasswordFileIsForItsOwnerAlone) {
  const std::string secret = write("secret", "s", 0640);
  EXPECT_THAT(problemsOf(R"({"rest": {"token": {"file": "secret"}}})"), IsEmpty());
  EXPECT_THAT(problemsOf(R"({"database": {"passwordFile": "secret"}})"),
              ElementsAre(testing::HasSubstr("is open to its group (mode 0640)")));
}

TEST_F(SecretCheck, AMissingSecretFileIsForItsReaderToTell) {
  EXPECT_THAT(problemsOf(R"({"rest": {"token": {"file": "none"}}})"), IsEmpty());
}

TEST_F(SecretCheck, APasswordInTheConfigurationNeedsAFileThatIsClosed) {
  for (const char* connection :
       {"host=db password=se-cret", "//agent:se-cret@db/name", "//db/name?password=se-cret",
        "host=db sslpassword=se-cret", "no connection string"}) {
    const std::string text =
        std::string(R"({"database": {"connection": "postgresql:)") + connection + "\"}}";
    EXPECT_THAT(problemsOf(text),
                ElementsAre(std::string("database.connection holds a password, and the file ") +
                            kOpen + ", or move the password to database.passwordFile"))
        << connection;
    EXPECT_THAT(problemsOf(text, 0640), IsEmpty()) << connection;
  }
}

TEST_F(SecretCheck, APasswordInTheAddressOfTheRestServiceNeedsItToo) {
  for (const char* address : {"http://agent:se-cret@127.0.0.1", "agent:se-cret@127.0.0.1"}) {
    const std::string text = std::string(R"({"rest": {"baseUrl": ")") + address + "\"}}";
    EXPECT_THAT(problemsOf(text),
                ElementsAre(testing::StartsWith("rest.baseUrl holds a password")));
    EXPECT_THAT(problemsOf(text, 0600), IsEmpty());
  }
}

}  // namespace
}  // namespace ormaagent
