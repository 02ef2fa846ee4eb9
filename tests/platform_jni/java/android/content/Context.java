package android.content;

/** Stands in for Android's Context: what the activity and the application both are. */
public abstract class Context {}
