/*
 * Points stderr at a pipe and checks that text written during the object's life, through stdio or
 * straight to the descriptor, never arrives, while later text does.
 */
#include "engine/services/QuietStderr.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

TEST(QuietStderr, SilencesTheDescriptorWhileItLivesAndGivesItBack) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    std::fflush(stderr);
    const int real = dup(STDERR_FILENO);
    dup2(pipeFds[1], STDERR_FILENO);
    {
        engine::QuietStderr quiet;
        std::fputs("hidden\n", stderr);
        (void)!write(STDERR_FILENO, "raw\n", 4);  // as a library below stdio writes
    }
    std::fputs("shown\n", stderr);
    std::fflush(stderr);
    // This and the close of pipeFds[1] drop the last write ends, so the read returns 0 instead of
    // blocking if nothing came through.
    dup2(real, STDERR_FILENO);
    close(real);
    close(pipeFds[1]);
    char buf[64] = {};
    const ssize_t n = read(pipeFds[0], buf, sizeof buf - 1);
    close(pipeFds[0]);
    EXPECT_EQ(std::string(buf, n > 0 ? std::size_t(n) : 0), "shown\n");
}
