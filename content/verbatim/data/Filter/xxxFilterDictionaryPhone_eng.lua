-- How telephone numbers begin. They count from seven digits on.

Words = {
    "０",
    "１",
    "５５５",
}
