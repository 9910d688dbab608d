-- How telephone numbers begin. They count from seven digits on.

Words = {
    "０３",
    "０６",
    "０５０",
    "０７０",
    "０８０",
    "０９０",
}
