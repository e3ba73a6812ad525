import { useCallback, useState } from 'react';
import { useLatestLoad } from './useRequestGuards';

interface Loaded<K, V> {
  key: K;
  value: V;
}

/**
 * A value loaded for a key: the chunks of the chosen document, the text of the opened file, the
 * document of the stage shown. `value` is the one loaded for `key` itself and undefined while that
 * one is on its way, so a new choice shows its loading state, never the value of the one before
 * under its own name. `begin(key)` starts a load and answers its `signal`, for its requests, and
 * `keep`, which keeps its value: once a later load has begun (or the component has gone) the signal
 * is aborted and `keep` keeps nothing.
 */
export function useLoadedFor<K, V>(key: K) {
  const [loaded, setLoaded] = useState<Loaded<K, V> | null>(null);
  const beginLoad = useLatestLoad();
  const begin = useCallback(
    (forKey: K) => {
      const signal = beginLoad();
      const keep = (value: V) => {
        if (!signal.aborted) setLoaded({ key: forKey, value });
      };
      return { signal, keep };
    },
    [beginLoad],
  );
  const value = loaded !== null && Object.is(loaded.key, key) ? loaded.value : undefined;
  return { value, begin };
}
