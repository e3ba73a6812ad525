import { render } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { SESSION_ID_KEY } from './appState';
import { AppProvider } from './AppStore';
import { dropUnreadableSessionId, readStoredSessionId, storeSessionId } from './storedSessionId';

beforeEach(() => localStorage.clear());

describe('the stored interview session id', () => {
  it.each([
    // stored, read, what stays stored after the start
    ['iv-1', 'iv-1', 'iv-1'],
    ['42', '42', '42'],
    ['[object Object]', '', null],
    [`<html>${'<p>长文</p>'.repeat(10_000)}</html>`, '', null],
    ['iv 1', '', null],
    ['', '', null],
    [null, '', null],
  ])('%j reads as %j and is kept as %j', (stored, read, kept) => {
    if (stored !== null) localStorage.setItem(SESSION_ID_KEY, stored);
    expect(readStoredSessionId()).toBe(read);
    dropUnreadableSessionId();
    expect(localStorage.getItem(SESSION_ID_KEY)).toBe(kept);
  });

  it('is dropped when the app starts if it no longer reads as an id', () => {
    localStorage.setItem(SESSION_ID_KEY, '[object Object]');
    render(<AppProvider>{null}</AppProvider>);
    expect(localStorage.getItem(SESSION_ID_KEY)).toBeNull();
  });

  it('is stored as given, and a storage that refuses it changes nothing', () => {
    storeSessionId('iv-2');
    expect(readStoredSessionId()).toBe('iv-2');
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = () => {
      throw new Error('full');
    };
    try {
      expect(() => storeSessionId('iv-3')).not.toThrow();
    } finally {
      Storage.prototype.setItem = setItem;
    }
    expect(readStoredSessionId()).toBe('iv-2');
  });
});
