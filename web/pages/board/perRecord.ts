// What the board derives from a record (its card, its kind, its pair of names) is worked out once
// per record: the API layer hands over the very same record while the platform repeats it, so a
// reload that brings one new activity derives one new card, not 200.

/** `derive` of a record, remembered for as long as the record lives. */
export function perRecord<R extends object, V>(derive: (record: R) => V): (record: R) => V {
  const derived = new WeakMap<R, V>();
  return (record) => {
    if (derived.has(record)) return derived.get(record)!;
    const value = derive(record);
    derived.set(record, value);
    return value;
  };
}

/** As `perRecord`, for what depends on the record's position in its list too. */
export function perRecordAt<R extends object, V>(
  derive: (record: R, index: number) => V,
): (record: R, index: number) => V {
  const derived = new WeakMap<R, { index: number; value: V }>();
  return (record, index) => {
    const known = derived.get(record);
    if (known?.index === index) return known.value;
    const value = derive(record, index);
    derived.set(record, { index, value });
    return value;
  };
}
