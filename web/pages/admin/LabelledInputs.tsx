import { useId } from 'react';

export interface InputSpec<K extends string> {
  field: K;
  label: string;
  placeholder?: string;
  /** The id of a datalist offering suggestions. */
  list?: string;
}

/** A column of labelled text inputs over one record of texts. */
export function LabelledInputs<K extends string>({
  specs,
  values,
  onChange,
}: {
  specs: InputSpec<K>[];
  values: Record<K, string>;
  onChange: (field: K, value: string) => void;
}) {
  const id = useId();
  return (
    <>
      {specs.map(({ field, label, placeholder, list }) => (
        <div key={field} style={{ marginBottom: 12 }}>
          <label className="field-label" htmlFor={`${id}-${field}`}>
            {label}
          </label>
          <input
            id={`${id}-${field}`}
            className="input"
            placeholder={placeholder}
            list={list}
            value={values[field]}
            onChange={(event) => onChange(field, event.target.value)}
          />
        </div>
      ))}
    </>
  );
}
