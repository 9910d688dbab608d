FILES = {"Default"}
