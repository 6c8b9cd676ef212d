// Placeholder entry point so the skeleton links; replaced by the real start-up and main loop.
int main() { return 0; }
