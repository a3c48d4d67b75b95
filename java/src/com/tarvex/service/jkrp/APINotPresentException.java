package com.tarvex.service.jkrp;

/**
 * Thrown by a native whose optional client function is not present in the installed client
 * libraries. The message is the name of the missing function.
 */
public class APINotPresentException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    /**
     * An exception naming the missing function.
     *
     * @param functionName the client function's name
     */
    public APINotPresentException(String functionName) {
        super(functionName);
    }

    /**
     * The name of the client function that is missing.
     *
     * @return the function's name, as the exception's message
     */
    public String getFunctionName() {
        return getMessage();
    }
}
